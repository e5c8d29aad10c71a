// The game scene's screens through the scripted finger and the keys, headless on the
// manual clock: the settings button, the options panel pausing the game, its switches,
// Esc and P, the "Paused" overlay of a lost focus, a row added in one call, the levels
// screen and a replayed level, the result screens, and the field held still under an
// aiming mouse.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/input/Hover.h"
#include "engine/input/Keyboard.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GDPR.h"
#include "game/ads/HouseAdNetwork.h"
#include "game/ads/HouseAdScreen.h"
#include "game/audio/AudioManager.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/camera/CameraManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/rewards/ItemSweeper.h"
#include "game/scenes/AdsUi.h"
#include "game/scenes/GameScenes.h"
#include "game/stage/Ceiling.h"
#include "game/ui/AimingCameraHold.h"
#include "game/ui/LevelSelectScreen.h"
#include "game/ui/OptionManager.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UiKit.h"
#include "tests/support/SceneFixture.h"

namespace Scenes::testing {
namespace {

using Main::Scripts::System::SceneChanger;
using Main::Scripts::System::SceneProgressManager;
using Scripts::Services::AudioManager;
using Scripts::UI::LevelSelectScreen;
using Scripts::UI::OptionManager;

// Plays the game scene as a user would, with finger taps, key presses and hover moves, and checks
// the panels, the time scale, the stored preferences and what the recording audio and haptic
// backends took down. SetUp puts in-memory preferences and the recording backends in place before
// the scenes are registered, and Load then stores a level and boots the scene. From there a test
// acts, steps frames so that the scene can react, and reads the result through the scene's
// managers. State is shared through static instances, so TearDown has to undo what SetUp and the
// tests installed.
class OptionsSceneTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards
        // and the scope owns the backend from then on. The haptic backend below is handled the
        // same way.
        auto sound = std::make_unique<engine::RecordingAudioBackend>();
        sound_ = sound.get();
        soundScope_ = std::make_unique<engine::ScopedAudioBackend>(std::move(sound));
        auto haptics = std::make_unique<engine::RecordingHapticBackend>();
        haptics_ = haptics.get();
        hapticScope_ = std::make_unique<engine::ScopedHapticBackend>(std::move(haptics));
        engine::Screen::SetSize(720, 1280);
        RegisterGameScenes();
    }
    void TearDown() override {
        // The base goes first, so whatever it still does while closing down finds the ad network,
        // the backends and the preferences in place. The scopes are then released in the reverse
        // order of their creation, and sound_ and haptics_ must not be used after that.
        SceneFixture::TearDown();
        Ads::AdsManager::Install(nullptr);  // the next test starts on a quiet network
        hapticScope_.reset();
        soundScope_.reset();
        prefs_.reset();
        engine::Screen::Reset();
    }

    // The level has to be in the preferences before Boot, since the scene gets it from there and
    // not as an argument. The ten frames let the scene settle before a test touches it.
    void Load(int level) {
        engine::PlayerPrefs::SetInt(SceneProgressManager::kCurrentLevelKey, level);
        engine().Boot(kGameScene);
        Step(10);
    }
    static OptionManager& Options() { return *OptionManager::Instance(); }
    // Rows are found by object name, so the label must match the one given to the row exactly:
    // "Levels" looks for "Row_Levels". An unknown label gives null, while a row that is found is
    // expected to have a child named "Button".
    static engine::Button* RowButton(const std::string& label) {
        engine::Transform* row = Options().rows->transform().Find("Row_" + label);
        return row ? row->Find("Button")->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    static float MasterDecibels() {
        const auto* master = AudioManager::Instance()->master.Get();
        // The fallback 999 lies far from the -80 and 0 the tests compare with, so a missing mixer
        // parameter fails the check instead of passing as silence or full volume.
        return master->Mixer()->GetFloat(AudioManager::kMasterVolume).value_or(999);
    }
    // Counts over the whole recording since SetUp, not since the last call, so an expected count
    // includes every earlier play of that clip in the test.
    int SoundsOf(std::string_view clip) const {
        const auto sounds = sound_->Sounds();
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                              [clip](const auto& e) { return e.clip == clip; }));
    }
    template <class Condition>
    bool StepUntil(Condition condition, int frames) {
        // The condition is tried before each step, so one that already holds costs no frame, and
        // once more after the loop, so one that comes true on the last step still counts. It is
        // called again after it has held, so it must be free of side effects.
        for (int i = 0; i < frames && !condition(); ++i)
            Step();
        return condition();
    }

    // Borrowed from the scopes below, which own the backends; valid from SetUp until TearDown
    // resets those scopes.
    engine::RecordingAudioBackend* sound_ = nullptr;
    engine::RecordingHapticBackend* haptics_ = nullptr;
    std::unique_ptr<engine::ScopedAudioBackend> soundScope_;
    std::unique_ptr<engine::ScopedHapticBackend> hapticScope_;
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
};

TEST_F(OptionsSceneTest, TheSettingsButtonPausesTheGameAndTheSwitchesApplyAtOnce) {
    Load(5);
    Tap({360, 640});  // play
    Step(30);
    TapButton(Options().btnOpen.Get(), "the settings button");
    ASSERT_TRUE(Options().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // Read after the panel is open. At time scale 0 the clock gains nothing per frame, so the
    // checks after the 30 frames can ask for exact equality, for the ball's height as well.
    const double gameTime = engine::Time::TimeSinceStart();
    const float ballY =
        Scripts::Player::BallManager::Instance()->CurrentBall()->transform().Position().y;
    Step(30);
    EXPECT_EQ(engine::Time::TimeSinceStart(), gameTime) << "game time stands still";
    EXPECT_EQ(Scripts::Player::BallManager::Instance()->CurrentBall()->transform().Position().y,
              ballY);
    EXPECT_TRUE(SceneProgressManager::Instance()->coinSweeper->IsShow()) << "counters in view";
    EXPECT_GE(SoundsOf("se_button_click"), 1) << "the button clicks";

    // Each tap flips the switch. The first turns sound off: 0 is stored, the master goes to -80 dB
    // and no sample is heard. The second brings it back to 0 dB and plays the sample once.
    TapButton(Options().btnSound.Get(), "the sound switch");
    EXPECT_FALSE(AudioManager::Instance()->IsSoundActive());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioManager::kSoundActiveKey, -1), 0) << "stored";
    EXPECT_FLOAT_EQ(MasterDecibels(), -80);
    EXPECT_EQ(SoundsOf("se_sound_on"), 0);
    TapButton(Options().btnSound.Get(), "the sound switch");
    EXPECT_FLOAT_EQ(MasterDecibels(), 0);
    EXPECT_EQ(SoundsOf("se_sound_on"), 1) << "the sample plays when sound comes on";

    TapButton(Options().btnHaptic.Get(), "the haptics switch");
    EXPECT_FALSE(AudioManager::Instance()->IsHapticActive());
    // Full-strength pulses are counted before and after the second tap and then subtracted, so
    // pulses from earlier in the test do not disturb the result.
    const auto pulsesBefore = std::count_if(haptics_->Events().begin(), haptics_->Events().end(),
                                            [](const auto& e) { return e.amplitude == 255; });
    TapButton(Options().btnHaptic.Get(), "the haptics switch");
    const auto pulses = std::count_if(haptics_->Events().begin(), haptics_->Events().end(),
                                      [](const auto& e) { return e.amplitude == 255; });
    EXPECT_EQ(pulses - pulsesBefore, 1) << "one full pulse when haptics come on";

    TapButton(Options().btnClose.Get(), "the close cross");
    EXPECT_FALSE(Options().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // Game time moves on only with frames, so a few must run before it can be seen to have passed
    // the value read while paused.
    Step(5);
    EXPECT_GT(engine::Time::TimeSinceStart(), gameTime) << "time runs again";
}

TEST_F(OptionsSceneTest, EscAndPOpenAndCloseThePanelAndTheSettingsButtonClosesItToo) {
    Load(3);
    // A pushed key takes effect when frames run, so steps follow each push before the panel is
    // checked.
    engine::Keyboard::Push(engine::Key::Escape);
    Step(2);
    EXPECT_TRUE(Options().IsOpen());
    engine::Keyboard::Push(engine::Key::Escape);
    Step(2);
    EXPECT_FALSE(Options().IsOpen());
    engine::Keyboard::Push(engine::Key::P);
    Step(2);
    EXPECT_TRUE(Options().IsOpen());
    TapButton(Options().btnOpen.Get(), "the settings button over the dim");
    EXPECT_FALSE(Options().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // IsOpen turns false at once, but the panel object stays active while it fades; 30 frames,
    // half a second, are enough for it to be switched off.
    Step(30);
    EXPECT_FALSE(Options().mainPanel->ActiveSelf()) << "faded out, then switched off";
    EXPECT_TRUE(SceneProgressManager::Instance()->gameStartPanel->ActiveInHierarchy())
        << "a tap on the settings button does not start the level";
}

TEST_F(OptionsSceneTest, LosingFocusShowsPausedAndComingBackOpensThePanel) {
    Load(3);
    engine().SetApplicationPaused(true);
    // Checked without a step in between: the overlay must follow the focus call itself. The panel
    // is given two frames to open after the focus returns.
    EXPECT_TRUE(Options().IsPausedShown());
    engine().SetApplicationPaused(false);
    EXPECT_FALSE(Options().IsPausedShown());
    Step(2);
    EXPECT_TRUE(Options().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(OptionsSceneTest, ARowIsOneCallAndTheWindowGrowsToHoldIt) {
    Load(3);
    const float height = Options().panelWindow->SizeDelta().y;
    const int rows = Options().RowCount();
    Scripts::UI::OptionRow row;
    {
        // The scope ends with these braces, before the row is measured or tapped.
        Scripts::UI::BuildScope scope;
        row = Options().AddRow("Language", "English");
    }
    EXPECT_EQ(Options().RowCount(), rows + 1);
    // One more row costs the window one row height plus one gap, whatever its height was before.
    EXPECT_FLOAT_EQ(Options().panelWindow->SizeDelta().y,
                    height + OptionManager::kRowHeight + OptionManager::kRowGap);
    ASSERT_NE(row.button, nullptr);
    EXPECT_EQ(row.value->Text(), "English");
    int clicks = 0;
    // The lambda holds a reference to the local counter, so the button must not be clicked once
    // this test has returned.
    row.button->OnClickAsObservable()
        .Subscribe([&clicks](const engine::Unit&) { ++clicks; })
        .AddTo(*row.button);
    TapButton(Options().btnOpen.Get(), "the settings button");
    Step(30);
    const auto below = CentreOf(RowButton("Levels"));
    const auto added = CentreOf(row.button);
    ASSERT_TRUE(below && added);
    // Screen y grows upwards, so the row further down the panel has the smaller y.
    EXPECT_LT(added->y, below->y) << "under the rows before it";
    TapButton(row.button, "the new row's button");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Options().IsOpen()) << "a row's button is not a close button";
}

TEST_F(OptionsSceneTest, TheLevelsScreenScrollsSnapsAndReplaysALevelWithoutMovingProgress) {
    Load(30);
    TapButton(Options().btnOpen.Get(), "the settings button");
    TapButton(RowButton("Levels"), "the levels row");
    auto* levels = engine::World::FindObjectOfType<LevelSelectScreen>(true);
    ASSERT_TRUE(levels->IsOpen());
    // With level 30 reached, the list runs from 0 to 30 inclusive, which makes 31 cells.
    EXPECT_EQ(levels->ListedCount(), 31);
    EXPECT_EQ(levels->FirstListedLevel(), 0);
    Step(30);

    // Drag the grid down (towards the first levels) and let go: it snaps to a row.
    const engine::Rect view = levels->scroll->Viewport()->ScreenRect();
    // The finger starts 60% of the way up the view and goes down ten times 23 pixels. That is 230
    // pixels, about 1.6 rows of 142, so the drag itself is not a whole number of rows and the snap
    // has something to correct.
    engine::Vec2 at{view.x + view.width / 2, view.y + view.height * 0.6f};
    // The normalized position is 1 at the top of the list and 0 at the bottom, so moving towards
    // the first levels makes it larger.
    const float before = levels->scroll->VerticalNormalizedPosition();
    Finger().Press(at);
    Step();
    for (int i = 0; i < 10; ++i) {
        at.y -= 23;
        Finger().Move(at);
        Step();
    }
    Finger().Release();
    Step(40);
    EXPECT_GT(levels->scroll->VerticalNormalizedPosition(), before) << "scrolled up the list";
    EXPECT_FALSE(levels->snapper->IsSnapping());
    // One minus the position, times the height that does not fit in the view, is the distance
    // scrolled from the top; divided by the row pitch of 142 it gives rows. With 710 pixels hidden
    // and a position of 0.6, that is 284 pixels, or exactly 2 rows.
    const float rows = (1 - levels->scroll->VerticalNormalizedPosition()) *
                       (levels->scroll->Content()->Size().y - view.height) / 142;
    EXPECT_NEAR(rows, std::round(rows), 0.01f) << "on a whole row";

    // The first cell that shows whole is a finished level: play it again.
    engine::Canvas::ForceUpdateCanvases();
    int chosen = -1;
    // Stops before level 30, which is the level reached and would not count as a replay. If no
    // cell fits, chosen stays -1 and the assertion below ends the test.
    for (int level = 0; level < 30 && chosen < 0; ++level) {
        const engine::Rect r =
            levels->CellOf(level)->GetComponent<engine::RectTransform>()->ScreenRect();
        // Both edges must lie inside the view, since a cell cut off by the edge could have its
        // centre, where a tap should land, out of reach.
        if (r.y >= view.y && r.YMax() <= view.YMax())
            chosen = level;
    }
    ASSERT_GE(chosen, 0);
    TapButton(levels->CellOf(chosen), "a finished level");
    EXPECT_FALSE(Options().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    ASSERT_TRUE(StepUntil(
        [chosen] {
            // The manager is looked up again on every try, because the scene change replaces it
            // and there may be none for a while. Waiting for IsChanging to end as well keeps the
            // next tap out of the transition.
            auto* flow = SceneProgressManager::IfRegistered();
            return flow && flow->PlayedLevel() == chosen && !SceneChanger::Instance()->IsChanging();
        },
        400));
    EXPECT_TRUE(SceneProgressManager::Instance()->IsReplay());
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 30) << "progress stays where it was";

    // Won again: the next button leads back to the level reached.
    Tap({360, 640});
    Step(20);
    // The win is made by calling the flow directly, goal first and then star, so the test does not
    // depend on how the ball would play the level.
    SceneProgressManager::Instance()->GoalBreak();
    SceneProgressManager::Instance()->GetStar();
    ASSERT_TRUE(StepUntil(
        [] {
            // The button has to exist, be active and accept input; a tap before all three hold
            // would do nothing.
            auto* next = SceneProgressManager::Instance()->nextButton.Get();
            return next && next->IsActiveAndEnabled() && next->IsInteractable();
        },
        300));
    TapButton(SceneProgressManager::Instance()->nextButton.Get(), "next");
    // Still 30 and not the replayed level plus one: winning a replay neither advances nor rewinds
    // progress.
    EXPECT_EQ(SceneProgressManager::CurrentLevel(), 30);
    ASSERT_TRUE(StepUntil(
        [] {
            auto* flow = SceneProgressManager::IfRegistered();
            return flow && flow->PlayedLevel() == 30 && !SceneChanger::Instance()->IsChanging();
        },
        600));
    EXPECT_FALSE(SceneProgressManager::Instance()->IsReplay());
}

TEST_F(OptionsSceneTest, TheGameOverScreenSaysTheCeilingCaughtYouAndWhatIsKept) {
    Load(12);
    Tap({360, 640});
    Scripts::Player::Ball& ball = *Scripts::Player::BallManager::Instance()->CurrentBall();
    const engine::Vec3 stuckAt = ball.transform().Position();
    auto* flow = SceneProgressManager::Instance();
    // The limit is 36000 frames, ten minutes of game time at 60 frames a second, so a ceiling that
    // never arrives fails the assertion below instead of looping for ever.
    for (int frame = 0; frame < 600 * 60 && !flow->IsGameOver(); ++frame) {
        // Position and motion are put back before each step, so the ball gains no ground from one
        // frame to the next and the ceiling catches up with it.
        ball.SetPosition(stuckAt);
        ball.ResetVector();
        Step();
    }
    ASSERT_TRUE(flow->IsGameOver());
    // The flow is over before its panel comes up, so the panel needs a wait of its own.
    ASSERT_TRUE(StepUntil([flow] { return flow->gameOverPanel->ActiveInHierarchy(); }, 200));
    auto* screen = flow->gameOverPanel->GetComponent<Scripts::UI::ResultScreen>();
    ASSERT_NE(screen, nullptr);
    const std::string reason = screen->reasonText->Text();
    // Either ending is right here: which one comes first depends on whether the hearts run out
    // before the ceiling passes the ball.
    EXPECT_TRUE(reason == "The ceiling caught you" || reason == "The spikes took your last heart")
        << reason;
    EXPECT_NE(screen->keptText->Text().find("coins"), std::string::npos);
    EXPECT_EQ(SoundsOf("jingle_game_over"), 1);
    // The retry button must be locked when the panel appears and open up within 60 frames, about a
    // second.
    EXPECT_FALSE(flow->retryButton->IsInteractable()) << "not at once";
    ASSERT_TRUE(StepUntil([flow] { return flow->retryButton->IsInteractable(); }, 60));
}

TEST_F(OptionsSceneTest, TheConsentRowBringsTheConsentDialogBackOverThePanel) {
    auto network = std::make_unique<Ads::HouseAdNetwork>();
    // Keeps a way to reach the network after ownership moves to AdsManager. It is good until
    // another network is installed, which TearDown does.
    Ads::HouseAdNetwork& house = *network;
    // Installed before Load, so the scene starts with this network already in place.
    Ads::AdsManager::Install(std::move(network));
    Load(3);
    TapButton(Options().btnOpen.Get(), "the settings button");
    Step(30);
    TapButton(RowButton("Ad consent"), "the consent row");
    ASSERT_TRUE(Ads::GDPR::IsConsentFormShowing());
    ASSERT_NE(house.Screen(), nullptr);
    Step(10);
    TapButton(house.Screen()->DeclineButton(), "the dialog's decline button");
    EXPECT_FALSE(Ads::GDPR::IsConsentFormShowing());
    EXPECT_EQ(Ads::GDPR::Consent(), Ads::ConsentOutcome::Declined);
    EXPECT_TRUE(Options().IsOpen()) << "the panel waits under the dialog";
    // Closing the dialog must not set time running, because the options panel beneath it is still
    // open and holds the pause.
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

// Regression: a tap on the "Tap to start" label itself did not start the level.
TEST_F(OptionsSceneTest, ATapOnTheTapToStartLabelStartsTheLevel) {
    Load(3);
    auto* flow = SceneProgressManager::Instance();
    engine::Canvas::ForceUpdateCanvases();
    engine::GameObject* label = engine::World::Find("TapToStart");
    ASSERT_NE(label, nullptr);
    // The layout was brought up to date just above, so this rectangle is where the label really
    // stands. The tap goes to its centre and not to the fixed point the other tests use.
    const engine::Rect r = label->GetComponent<engine::RectTransform>()->ScreenRect();
    Tap({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_TRUE(StepUntil([flow] { return !flow->gameStartPanel->ActiveInHierarchy(); }, 120))
        << "the ready screen is still up";
    EXPECT_FALSE(Options().IsOpen());
}

// The field is seen between the HUD's band and the banner's strip: the camera frames it
// there, a press just above the strip takes the block under it, and a press on the strip
// (where the banner is) reaches no block.
TEST_F(OptionsSceneTest, TheFieldIsSeenAndTouchedAboveTheBannerStrip) {
    engine::PlayerPrefs::SetInt("CeilingDanger", 1);  // its warning would take the touches
    Load(5);
    Tap({360, 640});
    Step(90);
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect strip =
        engine::World::Find("BannerStrip")->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect band =
        engine::World::Find("TopBand")->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(strip.YMax(), 112, 1) << "as tall as the house banner";
    engine::Camera* view = engine::Camera::main();
    const engine::Rect vp = view->ViewportRect();
    // The viewport is given as fractions of the screen, so it is multiplied by the height of 1280:
    // a bottom of 0.0875 is 112 pixels, the top of the strip. The viewport's upper edge must
    // likewise meet the lower edge of the band.
    EXPECT_NEAR(vp.y * 1280, strip.YMax(), 1);
    EXPECT_NEAR((vp.y + vp.height) * 1280, band.y, 1);
    const engine::Vec3 ball = view->WorldToScreenPoint(
        Scripts::Player::BallManager::Instance()->CurrentBall()->transform().Position());
    EXPECT_GT(ball.y, strip.YMax() + 60) << "the ball is in the free part";
    EXPECT_LT(ball.y, band.y - 30);

    // The lowest block wholly in view, and one under the strip.
    Scripts::BlockSystem::PuzzleBlock* low = nullptr;
    // May stay null, as the field need not have a block under the strip; the second half of the
    // test is then skipped.
    Scripts::BlockSystem::PuzzleBlock* hidden = nullptr;
    float lowY = 1e9f;
    for (auto* block : engine::World::FindObjectsOfType<Scripts::BlockSystem::PuzzleBlock>()) {
        // Blocks that cannot be swiped or are already broken would never start a drag, so a press
        // on them would prove nothing.
        if (!block->CanSwipeMove() || block->IsBreak())
            continue;
        const engine::Vec3 p = view->WorldToScreenPoint(block->CenterPosition());
        if (p.x < 100 || p.x > 620)
            continue;
        // With the strip ending at 112, candidates above it start at 152 and those below lie
        // between 20 and 92. The gaps keep a press clear of the strip's edge, so it plainly
        // belongs to one side.
        if (p.y > strip.YMax() + 40 && p.y < lowY) {
            low = block;
            lowY = p.y;
        }
        if (p.y > 20 && p.y < strip.YMax() - 20)
            hidden = block;
    }
    ASSERT_NE(low, nullptr) << "no block above the strip";
    auto* field = Scripts::BlockSystem::BlockManager::Instance();
    const engine::Vec3 at = view->WorldToScreenPoint(low->CenterPosition());
    Finger().Press(engine::Vec2{at.x, at.y});
    Step(3);
    EXPECT_TRUE(field->IsDrag()) << "the block just above the strip is taken";
    // The first drag has to end before the second press, or IsDrag could still be true because of
    // it.
    Finger().Release();
    Step(3);
    if (hidden) {
        // Projected again, since the frames stepped since the search may have moved the camera.
        const engine::Vec3 under = view->WorldToScreenPoint(hidden->CenterPosition());
        Finger().Press(engine::Vec2{under.x, under.y});
        Step(3);
        EXPECT_FALSE(field->IsDrag()) << "a block under the strip is out of play";
        Finger().Release();
        Step(3);
    }
}

// A house banner that is up lifts the field's bottom to its top edge wherever it is
// taller than the strip (a tablet's banner is).
TEST_F(OptionsSceneTest, AShownHouseBannerTallerThanTheStripLiftsTheField) {
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Each size gets a fresh start, and the size is set before the scene boots so that its
        // layout and camera are made for that screen.
        Restart();
        engine::Screen::SetSize(width, height);
        RegisterGameScenes();
        engine().Boot(kBannerPreviewScene);
        // The cast gives null if the scene runs on some other network, and the assertion then
        // stops before the banner is asked for.
        auto* house = dynamic_cast<Ads::HouseAdNetwork*>(&Ads::AdsManager::Instance().Sdk());
        ASSERT_NE(house, nullptr);
        ASSERT_TRUE(StepUntil(
            [house] { return house->Screen() && house->Screen()->IsBannerShown(); }, 120));
        Step(2);
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect banner = house->Screen()->BannerRect()->ScreenRect();
        const engine::Rect strip =
            engine::World::Find("BannerStrip")->GetComponent<engine::RectTransform>()->ScreenRect();
        const float bottom = engine::Camera::main()->ViewportRect().y * height;
        // The taller of the two decides: the strip where the banner fits inside it, the banner
        // where it sticks out above.
        EXPECT_NEAR(bottom, std::max(banner.YMax(), strip.YMax()), 1);
        EXPECT_GE(bottom, banner.YMax() - 0.5f) << "the field is seen above the banner";
    }
}

// Regression: the camera scrolled the field away under a mouse that pointed at a block,
// and the press that followed missed it.
TEST_F(OptionsSceneTest,
       AMouseAimingAtABlockHoldsTheFieldStillUntilItRestsOrTheBallMustBeFollowed) {
    Load(5);
    Tap({360, 640});
    Step(90);
    auto* camera = Scripts::CameraSystems::CameraManager::Instance();
    auto* hold = engine::World::FindObjectOfType<Scripts::UI::AimingCameraHold>();
    ASSERT_NE(hold, nullptr);
    // The lowest block in view: the camera will go on down past it.
    engine::Camera* view = engine::Camera::main();
    // Stays empty if no block lies in the middle of the screen, which the assertion after the loop
    // catches.
    std::optional<engine::Vec2> aim;
    for (auto* block : engine::World::FindObjectsOfType<Scripts::BlockSystem::PuzzleBlock>()) {
        const engine::Vec3 p = view->WorldToScreenPoint(block->CenterPosition());
        if (p.x > 150 && p.x < 570 && p.y > 300 && p.y < 700) {
            aim = engine::Vec2{p.x, p.y};
            break;
        }
    }
    ASSERT_TRUE(aim) << "no block in the middle of the screen";
    // The pointer shifts by one pixel every frame, x+0, x+1, x+0 and so on, so each frame counts
    // as a move while the aim stays on the same block. With even frame counts the alternation also
    // carries on from one call to the next.
    auto wiggle = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Hover::MoveTo(*aim + engine::Vec2{static_cast<float>(i % 2), 0},
                                  engine::Time::UnscaledTime());
            Step();
        }
    };
    wiggle(2);
    ASSERT_TRUE(hold->IsHolding());
    EXPECT_FALSE(camera->IsActive());
    const float heldAt = view->transform().Position().y;
    // Together with the two frames before, this is 62 frames, about one second, and so still
    // within the time a hold may last.
    wiggle(60);
    EXPECT_NEAR(view->transform().Position().y, heldAt, 0.05f) << "the field stays put";
    // Aiming on and on: after two seconds the camera follows the ball again.
    wiggle(80);
    EXPECT_FALSE(hold->IsHolding());
    EXPECT_TRUE(camera->IsActive());

    // A mouse that rests lets go too; a press hands over to the touch path.
    Step(70);
    wiggle(2);
    ASSERT_TRUE(hold->IsHolding());
    Step(40);  // 0.67 s without a move
    EXPECT_FALSE(hold->IsHolding());
    EXPECT_TRUE(camera->IsActive());
    // Hover is reached through static functions, so the pointer is taken off the screen here and
    // does not stay aimed for whatever runs next.
    engine::Hover::Leave(engine::Time::UnscaledTime());
}

}  // namespace
}  // namespace Scenes::testing
