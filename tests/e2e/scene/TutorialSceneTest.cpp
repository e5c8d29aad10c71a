// The tutorial on the real "BlockScene", headless on the manual clock, played through the
// scripted finger as a new player would: the level-0 lessons, the ceiling warning of the
// first damaging level, and the move hints of the early levels.
//
// With DEEPDROP_TUTORIAL_SHOTS naming a folder, the tests also write pictures of what
// they check there (lesson steps, the hint, the warning), for a person to look at;
// DEEPDROP_TUTORIAL_SHOTS_SIZE (say 1080x2340) plays them on a screen of another shape.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/blocks/BlockSettings.h"
#include "game/game_flow/LevelWatch.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/hints/HintCoordinator.h"
#include "game/hints/SwipeTutorial.h"
#include "game/scenes/GameScenes.h"
#include "game/stage/Ceiling.h"
#include "game/stage/TutorialLayouts.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMessageManager.h"
#include "tests/support/SceneFixture.h"

namespace Scenes::testing {
namespace {

using Main::Scripts::System::LevelOutcome;
using Main::Scripts::System::SceneProgressManager;
using Scripts::BlockSystem::BlockManager;
using Scripts::BlockSystem::GridPos;
using Scripts::BlockSystem::PuzzleBlock;
using Scripts::Player::BallManager;
using Scripts::Tutorial::SwipeTutorial;
using Scripts::Tutorial::TutorialManager;

constexpr int kFramesPerCell = 3;

engine::Vec3 World(GridPos cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

GridPos CellOf(const engine::GameObject& object) {
    const engine::Vec3 at = object.transform().Position();
    return {engine::RoundToInt(at.x), engine::RoundToInt(at.y)};
}

int FirstBlockRow() {
    return -BlockSettings::Instance().GroundDepth() - 1;
}

GridPos LessonCell(GridPos relative) {
    return {relative.x, relative.y + FirstBlockRow()};
}

class TutorialSceneTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        if (const char* dir = std::getenv("DEEPDROP_TUTORIAL_SHOTS"))
            shots_ = dir;
        if (const char* size = std::getenv("DEEPDROP_TUTORIAL_SHOTS_SIZE"))
            std::sscanf(size, "%dx%d", &width_, &height_);
        engine::Screen::SetSize(width_, height_);
        RegisterGameScenes();
    }
    void TearDown() override {
        if (renderHook_)
            engine().RemovePhaseHook(*renderHook_);
        pipeline_.reset();
        backend_.reset();
        SceneFixture::TearDown();
        prefs_.reset();
        engine::Screen::Reset();
    }

    // Loads the game scene at `level` and taps the middle of the screen.
    void StartLevel(int level) {
        engine::PlayerPrefs::SetInt(SceneProgressManager::kCurrentLevelKey, level);
        engine().Boot(kGameScene);
        Step(10);
        Tap(engine::Vec2{static_cast<float>(width_) / 2, static_cast<float>(height_) / 2});
        watch_.Begin();
    }
    void Tap(engine::ScriptedPointer::Point at) {
        Finger().Press(at);
        Step(2);
        Finger().Release();
        Step();
    }
    template <class Condition>
    bool WaitFor(Condition condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (condition())
                return true;
            Step();
            watch_.Sample();
        }
        return condition();
    }
    // Drags the block of `from` to `to` as a finger would: along the row, then the column,
    // a few frames a cell.
    void Drag(GridPos from, GridPos to) {
        Finger().Press(World(from));
        Step(kFramesPerCell);
        GridPos at = from;
        while (!(at == to)) {
            if (at.x != to.x)
                at.x += to.x > at.x ? 1 : -1;
            else
                at.y += to.y > at.y ? 1 : -1;
            Finger().Move(World(at));
            Step(kFramesPerCell);
        }
        Finger().Release();
        Step(kFramesPerCell);
    }
    // What the overlay shows now: the cells of its two blocks.
    static std::pair<GridPos, GridPos> ShownDrag() {
        const SwipeTutorial* overlay = SwipeTutorial::Instance();
        return {CellOf(*overlay->StartPos()), CellOf(*overlay->EndPos())};
    }
    static bool OverlayShown() {
        const SwipeTutorial* overlay = SwipeTutorial::Instance();
        return overlay->gameObject().ActiveInHierarchy() && !overlay->IsHidden();
    }
    static TutorialManager& Tutorial() { return *TutorialManager::Instance(); }
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->ActiveInHierarchy();
    }
    static Scripts::Player::Ball& Ball() { return *BallManager::Instance()->CurrentBall(); }
    static BlockManager& Field() { return *BlockManager::Instance(); }
    bool WaitForLesson(double seconds = 30) {
        return WaitFor([] { return Tutorial().IsWaitingForSwipe(); }, seconds);
    }
    // Makes the drag the overlay shows.
    void FollowTheOverlay() {
        const auto [from, to] = ShownDrag();
        Drag(from, to);
    }

    // A picture of the next frame, when pictures are asked for.
    void Shot(const std::string& name) {
        if (shots_.empty())
            return;
        if (!pipeline_) {
            backend_ = engine::SdlRenderBackend::CreateSoftware(width_, height_);
            pipeline_ = std::make_unique<engine::RenderPipeline>(*backend_);
            pipeline_->SetUiSource(
                [](engine::UiDrawList& items) { engine::Canvas::CollectDrawItems(items); });
            renderHook_ = engine().AddPhaseHook(engine::FramePhase::Render, [this] {
                if (drawNext_)
                    pipeline_->RenderFrame();
            });
        }
        drawNext_ = true;
        Step();
        drawNext_ = false;
        std::filesystem::create_directories(shots_);
        engine::SaveScreenshot(*backend_, std::filesystem::path(shots_) / (name + ".png"));
    }

    Main::Scripts::System::LevelWatch watch_;
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
    std::string shots_;
    int width_ = 720;
    int height_ = 1280;
    std::unique_ptr<engine::RenderBackend> backend_;
    std::unique_ptr<engine::RenderPipeline> pipeline_;
    std::optional<engine::PhaseHookId> renderHook_;
    bool drawNext_ = false;
};

TEST_F(TutorialSceneTest, LevelZeroTeachesTwoSwipesThroughTheFinger) {
    StartLevel(0);
    Shot("level0_start");
    ASSERT_TRUE(WaitForLesson()) << "the ball nearly breaks the first target";
    const TutorialManager::Lesson& first = TutorialManager::kLessons[0];
    EXPECT_EQ(ShownDrag(), std::make_pair(LessonCell(first.swipeFrom), LessonCell(first.swipeTo)));
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(Ball().IsActive());
    EXPECT_TRUE(Ball().IsActiveLock()) << "nothing else may set the ball going";
    Step(40);
    Shot("level0_lesson1");
    EXPECT_TRUE(Tutorial().IsWaitingForSwipe()) << "the ball waits for the player";

    FollowTheOverlay();
    EXPECT_FALSE(Tutorial().IsWaitingForSwipe());
    EXPECT_TRUE(Ball().IsActive());
    EXPECT_FALSE(Ball().IsActiveLock());
    Step(20);
    Shot("level0_after_lesson1");

    ASSERT_TRUE(WaitForLesson(60)) << "the ball nearly breaks the second target";
    const TutorialManager::Lesson& second = TutorialManager::kLessons[1];
    EXPECT_EQ(ShownDrag(),
              std::make_pair(LessonCell(second.swipeFrom), LessonCell(second.swipeTo)));
    Step(40);
    Shot("level0_lesson2");
    FollowTheOverlay();
    EXPECT_FALSE(Tutorial().IsWaitingForSwipe());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TutorialManager::kSwipeBlock1), 1);
    EXPECT_TRUE(Shown(Tutorial().correctObject)) << "the correct mark after the lessons";
    Shot("level0_correct");
    for (const auto& [cell, block] : Field().SpawnedBlocks()) {
        if (!block->IsBreak() && block->Biome() >= 8 && block->Biome() <= 31) {
            EXPECT_TRUE(block->CanSwipeMove() && block->CanSwitchMove())
                << "every block is free after the lessons";
        }
    }
    EXPECT_TRUE(WaitFor([&] { return watch_.Outcome() != LevelOutcome::Playing; }, 240));
    EXPECT_EQ(watch_.Outcome(), LevelOutcome::Complete);
}

// The first level whose ceiling hurts warns of it once: the camera takes the ceiling in,
// the ball and the ceiling wait for three seconds of real time under the marker and the
// cover, and the flag keeps the warning from coming back in later levels or runs.
TEST_F(TutorialSceneTest, TheCeilingWarningShowsOnceOnTheFirstLevelWithCeilingDamage) {
    StartLevel(3);
    ASSERT_GT(Scripts::LevelSystem::Ceiling::Instance()->Damage(), 0);
    ASSERT_TRUE(WaitFor([] { return Shown(Tutorial().tutorialObjectDangerCeilingCover); }, 5));
    EXPECT_LE(Ball().transform().Position().y, TutorialManager::kWarningBallHeight);
    const auto* ceiling = Scripts::LevelSystem::Ceiling::Instance();
    EXPECT_TRUE(Shown(Tutorial().tutorialObjectDangerCeilingObject));
    const engine::Vec3 below{0, TutorialManager::kMarkerBelowCeiling, 0};
    EXPECT_EQ(Tutorial().tutorialObjectDangerCeilingObject->transform().Position(),
              ceiling->transform().Position() - below);
    EXPECT_FALSE(Ball().IsActive());
    EXPECT_FALSE(ceiling->IsActive());
    Step(45);
    Shot("ceiling_warning");
    EXPECT_TRUE(Shown(Tutorial().tutorialObjectDangerCeilingCover)) << "three seconds";
    ASSERT_TRUE(WaitFor([] { return !Shown(Tutorial().tutorialObjectDangerCeilingCover); }, 3));
    EXPECT_FALSE(Shown(Tutorial().tutorialObjectDangerCeilingObject));
    EXPECT_TRUE(Ball().IsActive());
    EXPECT_TRUE(Scripts::LevelSystem::Ceiling::Instance()->IsActive());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TutorialManager::kCeilingDanger), 1);

    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        StartLevel(level);
        EXPECT_FALSE(WaitFor([] { return Shown(Tutorial().tutorialObjectDangerCeilingCover); }, 6))
            << "shown once only";
    }
}

// On level 1 the hint overlay comes after five seconds without a touch, shows a move of
// the link search, and goes at the next touch; from level 11 on there are no hints.
TEST_F(TutorialSceneTest, HintsComeAfterFiveQuietSecondsOnEarlyLevelsOnly) {
    StartLevel(1);
    ASSERT_TRUE(HintCoordinator::Instance()->IsInitialized());
    EXPECT_FALSE(WaitFor([] { return OverlayShown(); }, 4.8)) << "no hint within five seconds";
    ASSERT_TRUE(WaitFor([] { return OverlayShown(); }, 3)) << "a hint after a quiet while";
    const auto [from, to] = ShownDrag();
    EXPECT_NE(from, to);
    Shot("hint_level1");
    Tap(engine::Vec2{360, 200});
    EXPECT_FALSE(SwipeTutorial::Instance()->gameObject().ActiveSelf()) << "gone at the touch";
    EXPECT_FALSE(WaitFor([] { return OverlayShown(); }, 4.5)) << "quiet again first";

    StartLevel(11);
    EXPECT_FALSE(HintCoordinator::Instance()->IsInitialized());
    EXPECT_FALSE(WaitFor([] { return OverlayShown(); }, 20));
}

// Every block of the movable kinds that may be picked up now, by cell.
std::vector<GridPos> PickableBlocks() {
    std::vector<GridPos> cells;
    for (const auto& [cell, block] : BlockManager::Instance()->SpawnedBlocks())
        if (!block->IsBreak() && block->Biome() >= TutorialManager::kFirstMovableBiome &&
            block->Biome() <= TutorialManager::kLastMovableBiome && block->CanSwipeMove())
            cells.push_back(cell);
    return cells;
}

// Before the lessons nothing may be picked up, blocks that spawn as the ball falls
// included; while a lesson waits only its block to drag; between the lessons nothing.
TEST_F(TutorialSceneTest, NothingButTheLessonsBlockMovesBeforeTheLessonsAreDone) {
    StartLevel(0);
    for (int frame = 0; frame < 600 && !Tutorial().IsWaitingForSwipe(); ++frame) {
        Step();
        ASSERT_TRUE(PickableBlocks().empty() || Tutorial().IsWaitingForSwipe())
            << "frame " << frame;
    }
    ASSERT_TRUE(Tutorial().IsWaitingForSwipe());
    EXPECT_EQ(PickableBlocks(),
              std::vector<GridPos>{LessonCell(TutorialManager::kLessons[0].swipeFrom)});
    FollowTheOverlay();
    for (int frame = 0; frame < 3600 && !Tutorial().IsWaitingForSwipe(); ++frame) {
        Step();
        ASSERT_TRUE(PickableBlocks().empty() || Tutorial().IsWaitingForSwipe())
            << "frame " << frame << " after the first lesson";
    }
    ASSERT_TRUE(Tutorial().IsWaitingForSwipe());
    EXPECT_EQ(PickableBlocks(),
              std::vector<GridPos>{LessonCell(TutorialManager::kLessons[1].swipeFrom)});
}

// A pick-up hides the overlay (the player's finger is on the block); a let-go that left
// the block to move in place shows it again and the lesson goes on.
TEST_F(TutorialSceneTest, PickingUpAndLettingGoWithoutMovingShowsTheHintAgain) {
    StartLevel(0);
    ASSERT_TRUE(WaitForLesson());
    const auto [from, to] = ShownDrag();
    const int loops = SwipeTutorial::Instance()->FingerLoopsStarted();
    Finger().Press(World(from));
    Step(3);
    EXPECT_TRUE(Field().IsDrag());
    EXPECT_FALSE(SwipeTutorial::Instance()->gameObject().ActiveSelf());
    Finger().Release();
    Step(3);
    EXPECT_TRUE(Tutorial().IsWaitingForSwipe());
    EXPECT_TRUE(OverlayShown());
    EXPECT_GT(SwipeTutorial::Instance()->FingerLoopsStarted(), loops) << "the finger starts over";
    EXPECT_EQ(ShownDrag(), std::make_pair(from, to));
    EXPECT_TRUE(Ball().IsActiveLock());

    // A drag one cell aside that leaves the block to move where it was: again.
    Drag(from, {from.x + 1, from.y});
    EXPECT_TRUE(Tutorial().IsWaitingForSwipe());
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(ShownDrag(), std::make_pair(GridPos{from.x + 1, from.y}, to))
        << "the overlay follows the dragged block";
}

// The ball is held while the lesson waits; a target broken by something else (here a
// strike the field takes from outside) ends the lesson at the next frame.
TEST_F(TutorialSceneTest, ALessonWhoseTargetBreaksSomeOtherWayEndsAtOnce) {
    StartLevel(0);
    ASSERT_TRUE(WaitForLesson());
    PuzzleBlock* target = Field().FindBlock(LessonCell(TutorialManager::kLessons[0].damageTarget));
    ASSERT_NE(target, nullptr);
    BlockManager::TakeDamage(*target, 10, target->CenterPosition(), {0, 1, 0}, false);
    ASSERT_TRUE(target->IsBreak());
    Step(2);
    EXPECT_FALSE(Tutorial().IsWaitingForSwipe());
    EXPECT_FALSE(SwipeTutorial::Instance()->gameObject().ActiveSelf());
    EXPECT_TRUE(Ball().IsActive());
    EXPECT_FALSE(Ball().IsActiveLock());
    EXPECT_TRUE(WaitForLesson(60)) << "the second lesson follows";
}

// The lessons run every time level 0 is played; leaving in the middle stores nothing.
TEST_F(TutorialSceneTest, LevelZeroReplaysItsLessonsAndALeftLessonStoresNoFlag) {
    engine::PlayerPrefs::SetInt(TutorialManager::kSwipeBlock1, 1);
    StartLevel(0);
    EXPECT_TRUE(WaitForLesson()) << "a forced replay";
    engine::PlayerPrefs::SetInt(TutorialManager::kSwipeBlock1, 0);
    StartLevel(0);  // the scene goes while the lesson waits
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TutorialManager::kSwipeBlock1), 0);
    EXPECT_TRUE(WaitForLesson());
}

// Levels 1 and 2 play their hand-made first rows, layout column 0 on the field's leftmost
// column (the even width's offset), and count as done at once.
TEST_F(TutorialSceneTest, LevelsOneAndTwoPlayTheirLayoutsFromTheLeftmostColumn) {
    const auto& layouts = Scripts::LevelSystem::TutorialLayouts::Instance();
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        engine::PlayerPrefs::SetInt(SceneProgressManager::kCurrentLevelKey, level);
        engine().Boot(kGameScene);
        Step(2);
        Shot("level" + std::to_string(level) + "_start");
        const auto& rows = level == 1 ? layouts.tutorialStrings2 : layouts.tutorialStrings3;
        const int left = -Field().RangeL();
        ASSERT_EQ(static_cast<int>(rows.front().size()), Field().RangeL() + Field().RangeR() + 1);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                const PuzzleBlock* block = Field().FindBlock({left + c, FirstBlockRow() - r});
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(block->Biome(), rows[r][c]) << "row " << r << " column " << c;
            }
        EXPECT_EQ(engine::PlayerPrefs::GetInt(level == 1 ? TutorialManager::kSwipeBlock2
                                                         : TutorialManager::kSwipeBlock3),
                  1);
        EXPECT_FALSE(Shown(Tutorial().correctObject)) << "no correct mark for a layout";
    }
}

// A layout that leaves a lesson's block to drag out: the lesson cannot run, the rest of
// the script is abandoned with an error naming the cell, the field is free to play and the
// step is not stored.
TEST_F(TutorialSceneTest, ALessonCellWithoutABlockAbandonsTheRestOfTheTutorial) {
    using Scripts::LevelSystem::TutorialLayouts;
    TutorialLayouts holed = TutorialLayouts::Instance();
    const GridPos from = TutorialManager::kLessons[0].swipeFrom;
    // Layout row = rows below the first block row; column = field column + width / 2 (5).
    holed.tutorialStrings[static_cast<std::size_t>(-from.y)][static_cast<std::size_t>(from.x + 2)] =
        -1;
    engine::Resources::Provide(TutorialLayouts::ScriptablePath, holed);
    engine::LogCapture log;
    StartLevel(0);
    EXPECT_TRUE(WaitFor([&] { return log.Contains(engine::LogType::Error, "abandoned"); }, 20));
    engine::Resources::ClearCache();
    EXPECT_TRUE(log.Contains("(-1, -8)")) << "names the cell";
    EXPECT_FALSE(Tutorial().IsWaitingForSwipe());
    EXPECT_FALSE(Ball().IsActiveLock());
    EXPECT_FALSE(PickableBlocks().empty()) << "the field is free";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TutorialManager::kSwipeBlock1), 0);
}

// The tutorial's message panel, which nothing opens yet: the game stands still while it
// is up, its OK comes after a second, and its button closes it through the finger.
TEST_F(TutorialSceneTest, TheMessagePanelPausesTheGameUntilItsButtonIsPressed) {
    using Scripts::Tutorial::TutorialMessageManager;
    StartLevel(5);
    TutorialMessageManager& messages = *TutorialMessageManager::Instance();
    EXPECT_FALSE(messages.gameObject().ActiveSelf()) << "hidden from the start";
    messages.ShowAsync("Drag a block onto its colour.").Forget();
    EXPECT_TRUE(messages.gameObject().ActiveSelf());
    EXPECT_EQ(messages.tmpMessage->Text(), "Drag a block onto its colour.");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_FALSE(messages.tmpOK->gameObject().ActiveSelf());
    const engine::Rect button =
        messages.btnClose->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 centre{button.x + button.width / 2, button.y + button.height / 2};
    Tap(centre);
    EXPECT_TRUE(messages.gameObject().ActiveSelf()) << "no click before the OK";
    Step(60);
    EXPECT_TRUE(messages.tmpOK->gameObject().ActiveSelf());
    Shot("tutorial_message");
    Tap(centre);
    EXPECT_FALSE(messages.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace Scenes::testing
