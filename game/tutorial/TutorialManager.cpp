/*
 * Plays the tutorial as a chain of coroutines. StartTutorialAsync wraps each step in a function
 * object and passes it to TutorialAsync, which decides whether it runs and records it; the swipe
 * step goes on to MoveTutorial once per lesson. The coroutines share _holdMoves, the permission
 * rule now in force: HoldMoves sets and applies it, and KeepMovesHeld applies it again when the
 * field's window has moved. The cell checks throw TutorialDataError, which ends in
 * StartTutorialAsync, where FreeTheField undoes the holds. Objects may vanish during a wait, so
 * they are looked up again or kept as Refs across it.
 */
#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/TweenFactory.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/blocks/BlockKind.h"
#include "game/blocks/BlockSettings.h"
#include "game/camera/CameraManager.h"
#include "game/hints/HintCoordinator.h"
#include "game/stage/BiomeUtility.h"
#include "game/stage/Ceiling.h"

namespace Scripts::Tutorial {

namespace {

using BlockSystem::BlockManager;
using BlockSystem::PuzzleBlock;

constexpr float kFollowStartHeight = 2;
constexpr float kFollowStep = 0.5f;
constexpr float kFollowLowest = -1.5f;
constexpr int kFirstHintLevel = 1;
constexpr int kLastHintLevel = 10;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get())
        go->SetActive(shown);
}

// Null both when there is no ball manager and when the manager has no current ball.
Player::Ball* CurrentBall() {
    auto* balls = Player::BallManager::Instance();
    return balls ? balls->CurrentBall() : nullptr;
}

// Frees the ball from a lesson's hold, or holds it.
void HoldBall(bool hold) {
    Player::Ball* ball = CurrentBall();
    if (!ball)
        return;
    // The lock goes on after the ball is made inactive and comes off before it is made active, so
    // the active state is not changed here while the lock is on.
    if (hold) {
        ball->SetIsActive(false);
        ball->SetIsActiveLock(true);
    } else {
        ball->SetIsActiveLock(false);
        ball->SetIsActive(true);
    }
}

void SetCeilingActive(bool active) {
    if (auto* ceiling = LevelSystem::Ceiling::Instance())
        ceiling->SetIsActive(active);
}

// With a ground depth of 3 this gives -4, so a lesson row of -2 means field row -6.
int FirstBlockRow() {
    return -BlockSettings::Instance().GroundDepth() - 1;
}

std::string CellText(GridPos cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Never returns, so callers may use the block after their check without another branch. The
// exception passes up through the awaiting coroutines to StartTutorialAsync.
[[noreturn]] void NoBlockAt(GridPos cell, const char* role) {
    throw TutorialDataError("tutorial: the lesson's " + std::string(role) + " cell " +
                            CellText(cell) +
                            " holds no block; the rest of the tutorial is abandoned");
}

// Whether the stage puts a block in a lesson's cell once the field's window reaches it:
// a column of the field, a block row, and not a hole of the layout.
void RequireBlockCell(const BlockManager& field, GridPos cell, const char* role) {
    int biome = BlockSystem::kNoBlock;
    const bool inLayout = LevelSystem::BiomeUtility::TutorialValue(cell.x, cell.y, biome);
    // Both edge columns count as inside. The kind is judged only when the layout has a value for
    // the cell; it must then lie from 0 to kAtlasCells - 1. A cell the layout does not cover needs
    // only the right column and row role.
    if (cell.x < -field.RangeL() || cell.x > field.RangeR() ||
        field.Floors().RoleOf(cell) != BlockSystem::CellRole::Blocks ||
        (inLayout && (biome < 0 || biome >= BlockSystem::kAtlasCells)))
        NoBlockAt(cell, role);
}

// The intact block of a lesson cell the field has spawned.
PuzzleBlock& LessonBlock(const BlockManager& field, GridPos cell, const char* role) {
    // Unlike RequireBlockCell, which asks what the stage will put there, this needs the block to
    // be spawned now. A broken block counts as missing.
    PuzzleBlock* block = field.FindBlock(cell);
    if (!block || block->IsBreak())
        NoBlockAt(cell, role);
    return *block;
}

}  // namespace

void TutorialManager::HideAll() {
    HideSwipe();
    for (const auto* object :
         {&tutorialObjectBlockSwipe, &tutorialObjectTapToStar, &tutorialObjectDangerCeilingCover,
          &tutorialObjectDangerCeilingObject, &correctObject})
        SetShown(*object, false);
}

void TutorialManager::ShowSwipe(engine::GameObject& from, engine::GameObject& to) {
    if (SwipeTutorial* overlay = swipeTutorial.Get()) {
        // The two ends are set before the overlay is switched on, so it does not appear with the
        // pair of an earlier call.
        overlay->Set(&from, &to);
        overlay->gameObject().SetActive(true);
    }
}

void TutorialManager::HideSwipe() {
    if (SwipeTutorial* overlay = swipeTutorial.Get())
        overlay->gameObject().SetActive(false);
}

bool TutorialManager::IsWaitingForSwipe() const {
    // The instruction's own active flag is the state: showing or hiding that object changes the
    // answer, and without an instruction object the answer is false even during a lesson.
    const engine::GameObject* instruction = tutorialObjectBlockSwipe.Get();
    return instruction && instruction->ActiveSelf();
}

bool TutorialManager::BallIsDownTo(float height) const {
    const Player::Ball* ball = CurrentBall();
    // A missing ball counts as down, so a wait on this condition ends instead of hanging the
    // script.
    return !ball || ball->transform().Position().y <= height;
}

engine::Task<> TutorialManager::StartTutorialAsync(int level, int width, int xOffset,
                                                   bool isDamageCeiling) {
    HideAll();
    // Levels 1 to 10 inclusive start the hints; level 0 does not.
    if (level >= kFirstHintLevel && level <= kLastHintLevel)
        if (auto* hints = ::HintCoordinator::Instance())
            hints->Init();
    // Named before they are awaited (see Task.h on lambdas inside co_await).
    const std::function<engine::Task<>()> lessons = [this, width, xOffset] {
        return SwipeLessonsAsync(width, xOffset);
    };
    // The co_return makes this lambda a coroutine, so a plain layout load fits the same signature
    // as the steps that wait. For a width of 7, xOffset is 3 and this layout is loaded with 2,
    // while level 0 uses 3.
    const std::function<engine::Task<>()> layout2 = [this, width, xOffset]() -> engine::Task<> {
        LoadLayout(tutorialStrings2, width, xOffset - 1);
        co_return;
    };
    const std::function<engine::Task<>()> layout3 = [this, width, xOffset]() -> engine::Task<> {
        LoadLayout(tutorialStrings3, width, xOffset - 1);
        co_return;
    };
    const std::function<engine::Task<>()> warning = [this] { return CeilingWarningAsync(); };
    bool abandoned = false;
    try {
        // The last two arguments are isDontShowCheck and isForceReplay. The three level steps
        // replay whatever is stored, and only this one shows the correct mark. Their conditions
        // name different levels, so at most one of them runs, and the ceiling warning may follow
        // it.
        co_await TutorialAsync(level == 0, kSwipeBlock1, lessons, false, true);
        co_await TutorialAsync(level == 1, kSwipeBlock2, layout2, true, true);
        co_await TutorialAsync(level == 2, kSwipeBlock3, layout3, true, true);
        co_await TutorialAsync(isDamageCeiling, kCeilingDanger, warning, true, false);
    } catch (const TutorialDataError& e) {
        engine::Log::Error(e.what());
        abandoned = true;
    } catch (const LevelSystem::TutorialLayoutError& e) {
        engine::Log::Error(std::string("tutorial: ") + e.what() +
                           "; the rest of the tutorial is abandoned");
        abandoned = true;
    }
    // Either kind of fault ends here with the remaining steps skipped. Without this call, blocks
    // locked by the failed step would stay locked.
    if (abandoned)
        FreeTheField();
}

engine::Task<> TutorialManager::TutorialAsync(bool activeFlag, std::string key,
                                              std::function<engine::Task<>()> action,
                                              bool isDontShowCheck, bool isForceReplay) {
    if (!activeFlag)
        co_return;
    if (engine::PlayerPrefs::GetInt(key, 0) != 0 && !isForceReplay)
        co_return;
    // The action is a by-value parameter, so its closure lives in this coroutine's frame while the
    // task it made runs; a lambda coroutine reads its captures through that closure. The key is
    // stored only after the await, so a step that throws or is cancelled leaves it unset.
    co_await action();
    engine::PlayerPrefs::SetInt(key, 1);
    if (!isDontShowCheck)
        Correct();
}

void TutorialManager::Correct() {
    // The previous delayed call is finished before the mark is shown; otherwise its hiding could
    // cut the new second short.
    _doCorrect.Complete();
    engine::GameObject* mark = correctObject.Get();
    if (!mark)
        return;
    mark->SetActive(true);
    // The delayed call holds a Ref and checks it, because the mark may be destroyed before the
    // second is over.
    engine::Ref<engine::GameObject> held = mark;
    _doCorrect = engine::DelayedCall(*this, kCorrectSeconds, [held] {
                     if (engine::GameObject* go = held.Get())
                         go->SetActive(false);
                 }).SetUpdate(true);
}

void TutorialManager::SetBlockMoves(bool moveFlag, bool switchFlag) {
    BlockManager* field = BlockManager::Instance();
    if (!field)
        return;
    // Both end kinds are included, which makes 24 calls.
    for (int biome = kFirstMovableBiome; biome <= kLastMovableBiome; ++biome)
        field->SetCanMoves(biome, moveFlag, switchFlag);
}

void TutorialManager::LoadLayout(const std::string& layout, int width, int xOffset) {
    // A layout of another width still loads, but its rows slide across the stage's.
    const std::string_view firstRow = std::string_view(layout).substr(0, layout.find('\n'));
    // Tabs separate cells, so a row "a\tb\tc" has two tabs and three cells. A layout without a
    // line break is taken whole as its first row. An empty layout would count as one cell, which
    // is why the warning leaves it out.
    const auto cells = std::count(firstRow.begin(), firstRow.end(), '\t') + 1;
    if (!layout.empty() && cells != width)
        engine::Log::Warning("tutorial: the layout's rows hold " + std::to_string(cells) +
                             " cells, the stage is " + std::to_string(width) + " wide");
    // The layout is anchored to the same first block row that the lesson cells count from, so the
    // two agree about rows.
    LevelSystem::BiomeUtility::SetTutorial(layout, width, xOffset, FirstBlockRow());
}

// Replaces the rule in force, notes where the window stands now, and applies the rule at once.
// KeepMovesHeld then acts only on a change from that position. An empty function ends the holding.
void TutorialManager::HoldMoves(std::function<void()> hold) {
    _holdMoves = std::move(hold);
    if (BlockManager* field = BlockManager::Instance()) {
        _heldCentre = field->CenterPoint();
        _heldBottom = field->WindowBottomRow();
    }
    if (_holdMoves)
        _holdMoves();
}

void TutorialManager::KeepMovesHeld() {
    BlockManager* field = BlockManager::Instance();
    // The window also reaches down under a ball that outran the view, spawning blocks
    // with the centre where it was.
    if (!_holdMoves || !field ||
        (field->CenterPoint() == _heldCentre && field->WindowBottomRow() == _heldBottom))
        return;
    // The new position is stored before the rule runs, so a link update raised while it runs would
    // find nothing changed and return.
    _heldCentre = field->CenterPoint();
    _heldBottom = field->WindowBottomRow();
    _holdMoves();
}

void TutorialManager::FreeTheField() {
    // The rule is dropped before the blocks are unlocked; otherwise the next move of the window
    // would lock them again.
    _holdMoves = nullptr;
    SetShown(tutorialObjectBlockSwipe, false);
    HideSwipe();
    SetBlockMoves(true, true);
    // Only a ball that is locked is released, so a fault outside a hold leaves the ball's state
    // alone.
    if (Player::Ball* ball = CurrentBall(); ball && ball->IsActiveLock())
        HoldBall(false);
}

engine::Task<> TutorialManager::SwipeLessonsAsync(int width, int xOffset) {
    const int firstRow = FirstBlockRow();
    LoadLayout(tutorialStrings, width, xOffset);
    // Blocks that spawn come with their kind's permissions: every move of the window
    // (told by the re-link that follows it) puts them under the script's hold too.
    HoldMoves([this] { SetBlockMoves(false, false); });
    // Kept in the coroutine's frame, so the subscription lasts through all lessons and ends with
    // them, also when a lesson throws.
    engine::Disposable spawns;
    if (BlockManager* field = BlockManager::Instance())
        spawns = field->Events().OnLinksUpdated().Subscribe(
            [this](const engine::Unit&) { KeepMovesHeld(); });
    // Lock again as the ball falls.
    for (float target = kFollowStartHeight; target > kFollowLowest;) {
        // Starting from 2, the targets are 1.5, 1, 0.5, 0, -0.5, -1 and -1.5, which makes seven
        // waits. The max keeps the last target from passing the lowest height, and reaching it
        // ends the loop.
        target = std::max(target - kFollowStep, kFollowLowest);
        co_await engine::WaitUntil([this, target] { return BallIsDownTo(target); });
        SetBlockMoves(false, false);
    }
    for (const Lesson& lesson : kLessons) {
        SetBlockMoves(false, false);
        // With a first row of -4, the first lesson's target (-1, -2) becomes cell (-1, -6), its
        // block to drag (-1, -9) and its block to move (1, -7).
        co_await MoveTutorial(firstRow, lesson.damageTarget, lesson.swipeFrom, lesson.swipeTo);
    }
    // Cleared before the unlock, or the next window move would lock the field again.
    _holdMoves = nullptr;
    SetBlockMoves(true, true);
}

// Runs in three phases: wait for the target to spawn and weaken, set up the hold and the overlay,
// then loop until a swipe displaces the block or the target breaks. It returns early, without an
// error, when the field is gone.
engine::Task<> TutorialManager::MoveTutorial(int offset, GridPos damageTarget, GridPos swipeFrom,
                                             GridPos swipeTo) {
    BlockManager* field = BlockManager::Instance();
    if (!field)
        co_return;
    auto cell = [offset](GridPos p) { return GridPos{p.x, p.y + offset}; };
    // The target's cell may still lie below the field's window: its block comes when the
    // ball gets near. Its record is followed, not its block: a block that leaves the
    // window goes back to the pool and may come back as another cell's.
    const GridPos targetCell = cell(damageTarget);
    // Checked before the wait below: a cell that never gets a block would keep that wait from
    // ending.
    RequireBlockCell(*field, targetCell, "target");
    const engine::Ref<BlockManager> fieldRef = field;
    co_await engine::WaitUntil(
        [&fieldRef, targetCell] { return !fieldRef || fieldRef->FindBlock(targetCell); });
    if (!fieldRef)
        co_return;
    const std::shared_ptr<BlockSystem::BlockData> target = fieldRef->FindBlock(targetCell)->Data();
    // Hit points of 1 end the wait, and so do 0: if the target is already broken by the time the
    // loop below is reached, the overlay is never shown.
    co_await engine::WaitUntil([&target] { return target->hp < kNearlyBrokenHp; });
    co_await engine::Delay(kLessonDelay);

    field = fieldRef.Get();
    if (!field)
        co_return;
    // Every block may be displaced but none picked up, kind 8 may do neither, and the
    // block to drag may be picked up.
    SetBlockMoves(false, true);
    // Must follow the call above, which covers kinds 8 to 31 and would otherwise give kind 8 its
    // switch permission back.
    field->SetCanMoves(kPinnedBiome, false, false);
    RequireBlockCell(*field, cell(swipeFrom), "block to drag");
    RequireBlockCell(*field, cell(swipeTo), "block to move");
    // Both blocks are resolved before the ball is held, so a missing one throws without leaving
    // this lesson's hold on the ball.
    const engine::Ref<PuzzleBlock> from = &LessonBlock(*field, cell(swipeFrom), "block to drag");
    const engine::Ref<PuzzleBlock> to = &LessonBlock(*field, cell(swipeTo), "block to move");
    from->SetCanSwipeMove(true);
    // Repeats the three permission steps in the same order, from general to particular. The Refs
    // are tested because the rule may run after the field or the block is gone.
    HoldMoves([this, fieldRef, from] {
        SetBlockMoves(false, true);
        if (fieldRef)
            fieldRef->SetCanMoves(kPinnedBiome, false, false);
        if (from)
            from->SetCanSwipeMove(true);
    });
    SetShown(tutorialObjectBlockSwipe, true);
    HoldBall(true);
    SetCeilingActive(false);
    // Taken before any swipe; the loop measures the block's displacement from here.
    const engine::Vec3 toStart = to->CenterPosition();

    // A pick-up puts the player's own finger on the block: the overlay steps aside until
    // the block is let go.
    bool pickedUp = false;
    bool letGo = false;
    const engine::Disposable picks =
        field->Events().OnBlockPickedUp().Subscribe([this, &pickedUp](const GridPos&) {
            pickedUp = true;
            HideSwipe();
        });
    const engine::Disposable lets =
        field->Events().OnBlockLetGo().Subscribe([&pickedUp, &letGo](const engine::Unit&) {
            // A let-go without a pick-up since the last reset is ignored, so releasing something
            // picked up earlier does not end the round.
            if (pickedUp)
                letGo = true;
        });
    // Pooled blocks stay alive for the whole level; the checks only guard a torn scene.
    while (target->hp > 0 && from && to) {
        ShowSwipe(from->gameObject(), to->gameObject());
        // Reset each round, so that the previous attempt's let-go does not end the next wait at
        // once.
        pickedUp = letGo = false;
        co_await engine::WaitUntil([&target, &letGo] { return letGo || target->hp <= 0; });
        // A block moved one cell is 1 away, more than 0.5, and ends the lesson. One that sprang
        // back to 0.2 from its start keeps the loop going.
        if (target->hp > 0 && to &&
            engine::Vec3::Distance(to->CenterPosition(), toStart) > kMovedDistance)
            break;
    }
    // Installs a full lock instead of clearing the rule, so blocks spawned before the next lesson
    // are locked too. It also drops the old rule's Refs to this lesson's block.
    HoldMoves([this] { SetBlockMoves(false, false); });
    SetShown(tutorialObjectBlockSwipe, false);
    HoldBall(false);
    HideSwipe();
}

engine::Task<> TutorialManager::CeilingWarningAsync() {
    co_await engine::WaitUntil([this] { return BallIsDownTo(kWarningBallHeight); });
    // Looked up after the wait, which may have lasted through changes in the scene.
    auto* ceiling = LevelSystem::Ceiling::Instance();
    if (!ceiling)
        co_return;
    auto* camera = CameraSystems::CameraManager::Instance();
    engine::GameObject* focus = ceiling->FocusObject();
    // The focus is optional: without a camera or a focus object the warning still shows, only
    // without the camera move.
    if (camera && focus)
        camera->AddTarget(focus->transform(), kFocusSeconds, kFocusWeight, kFocusRadius);
    if (auto* balls = Player::BallManager::Instance())
        balls->SetBallEnable(false);
    ceiling->SetIsActive(false);
    if (engine::GameObject* marker = tutorialObjectDangerCeilingObject.Get()) {
        // A ceiling at height 6 puts the marker at 5. It is placed before it is shown, so it does
        // not flash at its old position.
        marker->transform().SetPosition(ceiling->transform().Position() -
                                        engine::Vec3{0, kMarkerBelowCeiling, 0});
        marker->SetActive(true);
    }
    SetShown(tutorialObjectDangerCeilingCover, true);
    const engine::Ref<engine::GameObject> focusRef = focus;
    // Real time, so the warning lasts its three seconds even when the time scale is 0.
    co_await engine::Delay(kWarningSeconds, engine::DelayType::Realtime);
    SetShown(tutorialObjectDangerCeilingObject, false);
    SetShown(tutorialObjectDangerCeilingCover, false);
    // The managers are fetched again after the wait rather than reused, because pointers taken
    // before it may no longer be valid.
    if (auto* balls = Player::BallManager::Instance())
        balls->SetBallEnable(true);
    SetCeilingActive(true);
    camera = CameraSystems::CameraManager::Instance();
    // Removes the same transform that was added above, and only if the focus object still exists.
    if (camera && focusRef)
        camera->RemoveTarget(focusRef->transform(), kUnfocusSeconds);
}

}  // namespace Scripts::Tutorial
