#pragma once
// The scripted teaching of the first levels, started by the level setup for every level.
// It decides by itself which of its four steps apply, and runs them in order, each
// awaited before the next:
//
//   "SwipeBlock1"    level 0, every time: the level-0 layout, then two swipe lessons
//   "SwipeBlock2"    level 1, every time: the level-1 layout
//   "SwipeBlock3"    level 2, every time: the level-2 layout
//   "CeilingDanger"  the first level whose ceiling hurts, once per installation: a warning
//
// Each step's key is also the preference that records it was completed (1). Up to its
// first real wait the start runs inside the setup's call, so a layout is in the cell
// generator before the field spawns its first blocks.
//
// A swipe lesson waits until the ball has nearly broken its target block (hit points
// below 2), then holds the ball (inactive and locked) and the ceiling, lets only the block
// to drag be picked up, and shows the instruction and the swipe overlay from that block to
// the block that must move. It ends when a block let go has moved that block more than half
// a cell, or at once when the target breaks some other way; a pick-up and let-go that
// leave it in place show the overlay again. Between and before the lessons every block of
// the movable kinds (biomes 8 to 31) is locked; after them all may be swiped and switched.
//
// Faults of the scene data (a lesson cell without a block, a layout that does not parse)
// abandon the rest of the script with an error in the log and leave the field free to
// play. Destroying the scene cancels whatever waits, and the step's flag is not stored.
//
// Rows of the lesson cells count from the first block row (-GroundDepth - 1); columns are
// the field's own (-RangeL to RangeR). A per-scene manager.

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "game/blocks/GridPos.h"
#include "game/hints/SwipeTutorial.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Tutorial {

using BlockSystem::GridPos;

// A lesson's cell holds no block: the scene data does not fit the stage.
class TutorialDataError : public std::runtime_error {
  public:
    explicit TutorialDataError(const std::string& message) : std::runtime_error(message) {}
};

class TutorialManager : public VelmoraKit::Common::MonoSingleton<TutorialManager> {
  public:
    static constexpr const char* kSwipeBlock1 = "SwipeBlock1";
    static constexpr const char* kSwipeBlock2 = "SwipeBlock2";
    static constexpr const char* kSwipeBlock3 = "SwipeBlock3";
    static constexpr const char* kCeilingDanger = "CeilingDanger";

    // One lesson: the block the ball must nearly break, the block to drag and the block
    // whose place it takes; rows from the first block row.
    struct Lesson {
        GridPos damageTarget;
        GridPos swipeFrom;
        GridPos swipeTo;
    };
    static constexpr std::array<Lesson, 2> kLessons{{
        {{-1, -2}, {-1, -5}, {1, -3}},
        {{-1, -9}, {1, -12}, {-1, -10}},
    }};
    // The kinds the tutorial locks and unlocks (every colour of block levels 1 to 3), and
    // the one kind that may not even be displaced while a lesson waits.
    static constexpr int kFirstMovableBiome = 8;
    static constexpr int kLastMovableBiome = 31;
    static constexpr int kPinnedBiome = 8;
    static constexpr int kNearlyBrokenHp = 2;
    static constexpr float kLessonDelay = 0.3f;
    static constexpr float kMovedDistance = 0.5f;
    static constexpr float kCorrectSeconds = 1;
    static constexpr float kWarningBallHeight = 1;
    static constexpr float kFocusSeconds = 0.5f;
    static constexpr float kFocusWeight = 1;
    static constexpr float kFocusRadius = 1;
    static constexpr float kMarkerBelowCeiling = 1;
    static constexpr float kWarningSeconds = 3;
    static constexpr float kUnfocusSeconds = 1;

    // --- scene settings ---
    engine::Ref<engine::GameObject> tutorialObjectBlockSwipe;  // the swipe instruction
    engine::Ref<engine::GameObject> tutorialObjectTapToStar;   // hidden at the start
    engine::Ref<engine::GameObject> tutorialObjectDangerCeilingCover;
    engine::Ref<engine::GameObject> tutorialObjectDangerCeilingObject;  // the marker
    engine::Ref<engine::GameObject> correctObject;  // shown for a second after a step
    engine::Ref<SwipeTutorial> swipeTutorial;
    std::string tutorialStrings;   // layout of level 0 (cells "\t", rows "\n")
    std::string tutorialStrings2;  // layout of level 1
    std::string tutorialStrings3;  // layout of level 2

    // `xOffset` is width / 2; `isDamageCeiling` whether the level's ceiling hurts.
    engine::Task<> StartTutorialAsync(int level, int width, int xOffset, bool isDamageCeiling);

    // Runs `action` when `activeFlag` holds and the step is new (or replays), then stores
    // the key and, unless told not to, shows the correct mark for a second.
    engine::Task<> TutorialAsync(bool activeFlag, std::string key,
                                 std::function<engine::Task<>()> action, bool isDontShowCheck,
                                 bool isForceReplay);
    void Correct();
    // The swipe and switch permissions of every spawned block of biomes 8 to 31.
    void SetBlockMoves(bool moveFlag, bool switchFlag);
    // One lesson; the cells' rows are offset by `offset`, the first block row.
    engine::Task<> MoveTutorial(int offset, GridPos damageTarget, GridPos swipeFrom,
                                GridPos swipeTo);

    // A lesson shows its instruction and waits for the swipe.
    bool IsWaitingForSwipe() const;

  private:
    engine::Task<> SwipeLessonsAsync(int width, int xOffset);
    engine::Task<> CeilingWarningAsync();
    void LoadLayout(const std::string& layout, int width, int xOffset);
    void HideAll();
    void ShowSwipe(engine::GameObject& from, engine::GameObject& to);
    void HideSwipe();
    void FreeTheField();
    // The permissions the script holds the field to, applied now and again to the blocks
    // each move of the field's window spawns.
    void HoldMoves(std::function<void()> hold);
    void KeepMovesHeld();
    // The ball is at or below `height` (or there is no ball to wait for).
    bool BallIsDownTo(float height) const;

    engine::Tween _doCorrect;
    std::function<void()> _holdMoves;
    GridPos _heldCentre;
    int _heldBottom = 0;
};

}  // namespace Scripts::Tutorial
