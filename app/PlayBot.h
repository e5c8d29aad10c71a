#pragma once
// The bot: plays to win, as a person would. It taps to start, follows a tutorial lesson's
// swipe overlay while a lesson waits for its drag, drags blocks chosen by the
// link suggestion search and its own look-ahead (the body the block would join after the
// drag has shifted the blocks on its path, preferring bodies just below the field's
// centre row, where the ball is), taps tap blocks, and presses whatever button the result
// or game-over screen shows. A drag walks the block one cell at a time, a few frames per
// cell, and the bot rests a moment after each.

#include <cstdint>

#include "app/PlayPlayer.h"
#include "game/blocks/GridPos.h"

namespace Scripts::BlockSystem {
class BlockManager;
class PuzzleBlock;
}  // namespace Scripts::BlockSystem

namespace app {

class PlayBot final : public PlayPlayer {
  public:
    static constexpr int kFramesPerCell = 3;
    static constexpr int kThinkEveryFrames = 20;
    static constexpr int kButtonEveryFrames = 30;
    static constexpr int kTapFrames = 2;
    static constexpr int kSuggestions = 12;
    // A move must leave its block in a body of at least this many.
    static constexpr int kMinBody = 4;
    static constexpr int kAimRowsBelowCentre = 2;
    // A person lets go and looks before the next move; the ball is frozen while a block
    // is held.
    static constexpr int kRestFrames = 24;

    void Act(const PlayView& view, engine::ScriptedPointer& finger) override;

    // The drag under way or last made: which block should end in which cell, by which
    // frame (for tests and curious readers).
    struct PlannedMove {
        const Scripts::BlockSystem::PuzzleBlock* block = nullptr;
        Scripts::BlockSystem::GridPos to;
        std::int64_t doneFrame = 0;
    };
    const PlannedMove& LastMove() const { return lastMove_; }

  private:
    void OnBeginLevel() override {
        started_ = false;
        tappedToStart_ = false;
        busyUntil_ = 0;
    }
    bool FollowLesson(std::int64_t frame, engine::ScriptedPointer& finger);
    bool TryMove(std::int64_t frame, engine::ScriptedPointer& finger);
    static bool PathIsOpen(const Scripts::BlockSystem::BlockManager& field,
                           Scripts::BlockSystem::GridPos from, Scripts::BlockSystem::GridPos to);
    bool TryTapBlock(std::int64_t frame, engine::ScriptedPointer& finger);
    // Down at the next frame, up a few frames later, as a finger taps.
    void Tap(std::int64_t frame, engine::ScriptedPointer::Point at,
             engine::ScriptedPointer& finger);

    PlannedMove lastMove_;
    std::int64_t busyUntil_ = 0;
    bool tappedToStart_ = false;
    std::int64_t lastButton_ = -1000;
    bool started_ = false;
};

}  // namespace app
