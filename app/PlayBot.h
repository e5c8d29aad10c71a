#pragma once
// The bot: plays to win, as a person would, only through the scripted finger. It taps to
// start, follows a tutorial lesson's swipe overlay while a lesson waits for its drag, taps
// tap blocks near the ball, presses whatever button the result or game-over screen shows,
// and between strikes looks at the blocks around the ball: it makes the one drag that lets
// the ball's next strikes go furthest (PlayBotPlan.h: a softer block into the landing
// cell, a block that joins the body under the ball, one that stretches that body down the
// ball's column), or none when standing still does as well. While the ceiling is close
// above the ball it holds no block for long: it makes only short drags that open the way
// under the ball at once. A drag walks the block one cell at a time, a few frames per
// cell, and the bot rests a moment after each.

#include <cstdint>
#include <optional>

#include "app/PlayBotPlan.h"
#include "app/PlayPlayer.h"
#include "game/blocks/GridPos.h"

namespace Scripts::BlockSystem {
class BlockManager;
class PuzzleBlock;
}  // namespace Scripts::BlockSystem

namespace app {

class PlayBot final : public PlayPlayer {
  public:
    static constexpr int kFramesPerCell = 2;
    static constexpr int kThinkEveryFrames = 12;
    static constexpr int kButtonEveryFrames = 30;
    static constexpr int kTapFrames = 2;
    // A person lets go and looks before the next move; the ball works meanwhile.
    static constexpr int kRestFrames = 12;
    // The ceiling is close when it is this many rows above the ball or fewer.
    static constexpr float kCeilingNearRows = 3.5f;
    static constexpr int kNearCeilingDragCells = 2;
    // A ball that has not moved for this long is poked: the bot trades the block under
    // it, whatever the forecast says (a resting ball strikes again on a new contact).
    static constexpr int kStillBallFrames = 90;

    void Act(const PlayView& view, engine::ScriptedPointer& finger) override;

    // The drag under way or last made: which block should end in which cell, by which
    // frame (for tests and curious readers).
    struct PlannedMove {
        const Scripts::BlockSystem::PuzzleBlock* block = nullptr;
        Scripts::BlockSystem::GridPos to;
        std::int64_t doneFrame = 0;
    };
    const PlannedMove& LastMove() const { return lastMove_; }

    // The board and ball the bot sees in the scene now, written over `view` (which keeps
    // its room from look to look); false without a field.
    struct View {
        PlanBoard board;
        PlanBall ball;
        bool ceilingNear = false;
    };
    static bool Look(View& view);

  private:
    void OnBeginLevel() override {
        started_ = false;
        tappedToStart_ = false;
        busyUntil_ = 0;
        ballSeen_.reset();
    }
    bool FollowLesson(std::int64_t frame, engine::ScriptedPointer& finger);
    bool TryMove(std::int64_t frame, engine::ScriptedPointer& finger);
    bool TryTapBlock(std::int64_t frame, engine::ScriptedPointer& finger);
    // Walks the block from cell to cell along the drag's path, a few frames a cell, and
    // rests after.
    void Drag(std::int64_t frame, const PlanDrag& drag,
              const Scripts::BlockSystem::BlockManager& field, engine::ScriptedPointer& finger);
    // Down at the next frame, up a few frames later, as a finger taps.
    void Tap(std::int64_t frame, engine::ScriptedPointer::Point at,
             engine::ScriptedPointer& finger);

    PlannedMove lastMove_;
    std::int64_t busyUntil_ = 0;
    bool tappedToStart_ = false;
    std::int64_t lastButton_ = -1000;
    bool started_ = false;
    // Where the ball was last seen to move, and since which frame it has stood there.
    std::optional<engine::Vec3> ballSeen_;
    std::int64_t ballStillSince_ = 0;
    // Room the look and the search keep between moves.
    View view_;
    PlanWorkspace workspace_;
    GemTable gems_;
};

}  // namespace app
