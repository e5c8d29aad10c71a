#pragma once
// The idle player: taps to start and presses whatever button a result or game-over screen
// shows, and never moves a block. A level it plays ends however the game ends it without
// help (the ball on its own, the ceiling), or times out: the measure of what a level does
// for a player who has not learnt to drag.

#include <cstdint>

#include "app/PlayPlayer.h"

namespace app {

class PlayIdle final : public PlayPlayer {
  public:
    static constexpr int kTapFrames = 2;
    static constexpr int kRetryFrames = 20;
    static constexpr int kButtonEveryFrames = 30;

    void Act(const PlayView& view, engine::ScriptedPointer& finger) override;

  private:
    void OnBeginLevel() override {
        started_ = false;
        tappedToStart_ = false;
        busyUntil_ = 0;
    }
    void Tap(std::int64_t frame, engine::ScriptedPointer::Point at,
             engine::ScriptedPointer& finger);

    bool started_ = false;
    bool tappedToStart_ = false;
    std::int64_t busyUntil_ = 0;
    std::int64_t lastButton_ = -1000;
};

}  // namespace app
