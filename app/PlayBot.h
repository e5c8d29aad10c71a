#pragma once
// The bot: plays to win, as a person would. It taps to start, drags blocks chosen by the
// link suggestion search (preferring moves near the field's centre row, where the ball
// is), taps tap blocks, and presses whatever button the result or game-over screen
// shows. A drag walks the block one cell at a time, a few frames per cell.

#include <cstdint>

#include "app/PlayPlayer.h"

namespace app {

class PlayBot final : public PlayPlayer {
  public:
    static constexpr int kFramesPerCell = 3;
    static constexpr int kThinkEveryFrames = 20;
    static constexpr int kButtonEveryFrames = 30;

    void Act(const PlayView& view, engine::ScriptedPointer& finger) override;

  private:
    void OnBeginLevel() override {
        started_ = false;
        busyUntil_ = 0;
    }
    bool TryMove(std::int64_t frame, engine::ScriptedPointer& finger);
    bool TryTapBlock(engine::ScriptedPointer& finger);

    std::int64_t busyUntil_ = 0;
    std::int64_t lastButton_ = -1000;
    bool started_ = false;
};

}  // namespace app
