/*
 * Drives the ad parts of the scene, the interstitial countdown, the reward button and the offline
 * dialog, with finger taps and stepped frames. The helpers build these components while awakening
 * is suspended, so that they wake with their fields filled in. A frame is a sixtieth of a second,
 * which lets the tests stop just before and just after a limit. Results are read from two logs:
 * sdk->Journal() holds the calls that reached the ad network, while journal holds the hooks that
 * ran.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/camera/Screen.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventReceiver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/ads/InterstitialTimer.h"
#include "game/ads/OfflinePause.h"
#include "game/ads/RewardButton.h"
#include "game/block_field/InputManager.h"
#include "game/scenes/AdsUi.h"
#include "tests/game/ads/AdsFixture.h"

namespace Ads::testing {
namespace {

using ::testing::ElementsAre;

// The scene's UI: an event system, the screen at the game's size and the finger.
class AdComponentsTest : public AdsFixture {
  protected:
    // The screen size is set before a canvas is built. Taps are given in its pixels, so its centre
    // is (360, 640).
    void SetUp() override {
        AdsFixture::SetUp();
        engine::Screen::SetSize(720, 1280);
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        Finger();
    }
    void TearDown() override {
        // OfflinePauseTest installs device queries of its own; they are dropped here so that the
        // next test does not run on them.
        engine::Device::Install(nullptr);
        AdsFixture::TearDown();
    }

    // Presses the centre of the target's screen rectangle and releases there. The steps after each
    // half let the event system see down and up in different frames, as a click needs both.
    void Tap(engine::Component& target) {
        const engine::Rect r = target.GetComponent<engine::RectTransform>()->ScreenRect();
        Finger().Press(engine::Vec2{r.x + r.width / 2, r.y + r.height / 2});
        Step(2);
        Finger().Release();
        Step(2);
    }

    // The game's countdown, as the boot scene makes it.
    InterstitialTimer& Timer() {
        // Forgets a countdown left by an earlier test, so that the check below can only pass on
        // the one built here.
        InterstitialTimer::SetMain(nullptr);
        engine::World::SuspendAwakening();
        Scenes::BuildInterstitialTimer();
        engine::World::ResumeAwakening();
        InterstitialTimer* timer = InterstitialTimer::Main();
        EXPECT_NE(timer, nullptr);
        return *timer;
    }
    static std::string Shown(const InterstitialTimer& timer) {
        return timer.timeViewer.Get()->Text();
    }

    // Builds a button of 300 by 100 at the canvas centre whose hooks write "start", "end", "ok"
    // and "ng" to journal. The hooks are handed over by Init, once the button is awake.
    RewardButton& MakeButton(RewardButton::Type type) {
        // As a scene builder makes it: awake once its settings are in place.
        engine::World::SuspendAwakening();
        engine::RectTransform& canvas = engine::CreateCanvas("Canvas");
        engine::RectTransform& rect = engine::CreateUiElement("RewardButton", canvas);
        rect.SetSizeDelta({300, 100});
        rect.gameObject().AddComponent<engine::UiImage>();
        auto& button = rect.gameObject().AddComponent<engine::Button>();
        engine::GameObject& cover = engine::GameObject::Create("Loading", &rect.transform());
        auto& reward = rect.gameObject().AddComponent<RewardButton>();
        reward.button = &button;
        reward.loadingCover = &cover;
        reward.pushSound = tone;
        reward.type = type;
        reward.rewardFilterString = "Coins";
        engine::World::ResumeAwakening();
        EXPECT_FALSE(cover.ActiveSelf()) << "hidden when the button wakes";
        reward.Init(
            0, [this] { journal.push_back("start"); }, [this] { journal.push_back("end"); },
            [this] { journal.push_back("ok"); }, [this] { journal.push_back("ng"); });
        return reward;
    }
};

TEST_F(AdComponentsTest, TheCountdownShowsItsLastSecondsAndAsksForAnInterstitialAtItsEnd) {
    auto settings = TestUnits();
    // No pacing in the manager, so the countdown alone decides when an ad is asked for.
    settings.interval = 0;
    Install(settings, {});
    Init();
    sdk->Preload("i1", AdFormat::Interstitial);
    InterstitialTimer& timer = Timer();
    timer.ResetTimer();
    EXPECT_EQ(Shown(timer), "120");
    EXPECT_FALSE(timer.IsShow());

    // Not playing: it never asks.
    StepSeconds(130);
    // 130 s is past the whole 120 s period, so a running countdown would have asked by now.
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);

    timer.Play();
    StepSeconds(114.9);
    // The time left is rounded up: 120 - 114.9 = 5.1 shows 6, and 0.2 s later 4.9 shows 5, which
    // is where the display comes on.
    EXPECT_EQ(Shown(timer), "6");
    EXPECT_FALSE(timer.IsShow());
    StepSeconds(0.2);
    EXPECT_EQ(Shown(timer), "5");
    EXPECT_TRUE(timer.IsShow());
    EXPECT_TRUE(timer.animator.Get()->GetBool(InterstitialTimer::kIsActive));
    StepSeconds(4.7);
    // 119.8 s have been played; the next 0.3 s cross 120 and bring the request.
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
    StepSeconds(0.3);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);
    EXPECT_EQ(Shown(timer), "120") << "counting again from the start";
    EXPECT_FALSE(timer.animator.Get()->GetBool(InterstitialTimer::kIsActive));
}

TEST_F(AdComponentsTest, ASceneLoadStopsTheCountdownWhichItselfStays) {
    engine::SceneRegistry::Register("Next", [] {});
    InterstitialTimer& timer = Timer();
    timer.Play();
    StepSeconds(10);
    engine::SceneManager::LoadSceneAsync("Next");
    Step(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Next");
    ASSERT_EQ(InterstitialTimer::Main(), &timer) << "it survives the load";
    EXPECT_FALSE(timer.IsActive());
    // Stopping need not set the time back, so the value at the stop is compared rather than 0.
    const float elapsed = timer.Elapsed();
    StepSeconds(5);
    EXPECT_FLOAT_EQ(timer.Elapsed(), elapsed);
}

TEST_F(AdComponentsTest, AStoppedGameStopsANormalCountdownButNotAnUnscaledOne) {
    InterstitialTimer& timer = Timer();
    timer.Play();
    engine::Time::SetTimeScale(0);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(timer.Elapsed(), 0);
    timer.SetScaleMode(TimeScaleMode::Unscaled);
    StepSeconds(3);
    // The tolerance is a little over one frame, which is 1/60 s or about 0.017.
    EXPECT_NEAR(timer.Elapsed(), 3, 0.02);
    // The time scale is global, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(AdComponentsTest, APaidRewardOrAClosedInterstitialRestartsTheFullPeriod) {
    auto settings = TestUnits();
    settings.interval = 0;
    Install(settings, {});
    Init();
    InterstitialTimer& timer = Timer();
    timer.Play();
    // A minute in, so that a reading of 0 after the payment can only come from a restart.
    StepSeconds(60);
    sdk->Preload("r1", AdFormat::Rewarded);
    AskReward(MakeRewardUi());
    Step();
    sdk->PayReward();
    EXPECT_FLOAT_EQ(timer.Elapsed(), 0);
    EXPECT_EQ(Shown(timer), "120");
    sdk->Hide();

    StepSeconds(30);
    sdk->Preload("i1", AdFormat::Interstitial);
    ads->ShowInterstitialAd(0);
    Step();
    StepSeconds(2);  // the game plays on under this test's ad; the scene pauses it
    sdk->Hide();
    EXPECT_FLOAT_EQ(timer.Elapsed(), 0);
}

TEST_F(AdComponentsTest, AClickOnTheRewardButtonPlaysItsSoundAndRunsTheRewardedFlow) {
    Build();
    Init();
    sdk->Preload("r1", AdFormat::Rewarded);
    RewardButton& reward = MakeButton(RewardButton::Type::Reward);
    ASSERT_NE(reward.Token(), nullptr) << "Init gives it its holder";
    // Drops earlier sounds, so that the count below is the click's own.
    sound().Clear();
    Finger().Press(engine::Vec2{360, 640});
    Step(2);
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0) << "a click is down and up";
    Finger().Release();
    // The click asks for the ad in this frame; the network displays it in the next, which runs the
    // end hook, and the payment then runs ok.
    Step();
    EXPECT_EQ(sdk->Journal().back(), "ShowRewardedAd r1 [Coins]");
    ASSERT_EQ(sound().Sounds().size(), 1u);
    EXPECT_EQ(sound().Sounds()[0].clip, "tone");
    Step();
    sdk->PayReward();
    EXPECT_THAT(journal, ElementsAre("start", "end", "ok"));
    EXPECT_EQ(ads->LinkObject(), &reward.gameObject());
}

TEST_F(AdComponentsTest, AUseTicketButtonOnlyPlaysItsSound) {
    Build();
    Init();
    // An ad is ready, so the missing show is due to the button's type and not to an empty unit.
    sdk->Preload("r1", AdFormat::Rewarded);
    RewardButton& reward = MakeButton(RewardButton::Type::UseTicket);
    sound().Clear();
    Tap(reward);
    EXPECT_EQ(sound().Sounds().size(), 1u);
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AdComponentsTest, SwitchingTheRewardButtonOffCancelsItsPendingRequest) {
    // The ad is ready when asked for but then gone, so the request loads it again, and holdLoads
    // leaves that load unanswered. The flag belongs to the network Install has just made, so it is
    // set afterwards.
    Install(TestUnits(), {.adsExpire = true});
    sdk->holdLoads = true;
    Init();
    sdk->Preload("r1", AdFormat::Rewarded);
    RewardButton& reward = MakeButton(RewardButton::Type::Reward);
    Tap(reward);
    EXPECT_FALSE(reward.Interactable()) << "off while the ad is prepared";
    EXPECT_TRUE(reward.loadingCover.Get()->ActiveSelf());
    reward.SetActive(false);
    // The second start comes from the load inside the request. Switching the button off ends the
    // request at once, without a frame in between.
    EXPECT_THAT(journal, ElementsAre("start", "start", "end", "ng"));
    EXPECT_FALSE(reward.GetActive());
}

// Adds a device whose reachability the test sets, an input manager, and a dialog with the
// component that guards it. The device is owned by Device once installed, so queries is taken
// before the move and is valid only while that device stays installed.
class OfflinePauseTest : public AdComponentsTest {
  protected:
    void SetUp() override {
        AdComponentsTest::SetUp();
        auto device = std::make_unique<engine::HeadlessDeviceQueries>();
        queries = device.get();
        engine::Device::Install(std::move(device));
        engine::RectTransform& touch =
            engine::CreateUiElement("TouchSurface", engine::CreateCanvas("TouchCanvas"));
        touch.FillParent();
        touch.gameObject().AddComponent<engine::UiImage>().SetColor({0, 0, 0, 0});
        VelmoraKit::Common::AddManager<InputManager>().SetEventTrigger(
            touch.gameObject().AddComponent<engine::PointerEventReceiver>());
        engine::RectTransform& canvas = engine::CreateCanvas("OfflineCanvas");
        engine::RectTransform& box = engine::CreateUiElement("Dialog", canvas);
        engine::RectTransform& close = engine::CreateUiElement("Close", box);
        close.SetSizeDelta({200, 100});
        close.gameObject().AddComponent<engine::UiImage>();
        closeButton = &close.gameObject().AddComponent<engine::Button>();
        box.gameObject().SetActive(false);
        engine::World::SuspendAwakening();
        auto& guard = engine::GameObject::Create("OfflinePause").AddComponent<OfflinePause>();
        guard.errorDialog = &box.gameObject();
        guard.closeButton = closeButton;
        engine::World::ResumeAwakening();
        dialog = &box.gameObject();
    }
    void GoOffline() { queries->reachability = engine::NetworkReachability::NotReachable; }
    void GoOnline() {
        queries->reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    static bool InputOn() { return InputManager::Instance()->IsActive(); }

    engine::HeadlessDeviceQueries* queries = nullptr;
    engine::GameObject* dialog = nullptr;
    engine::Button* closeButton = nullptr;
};

TEST_F(OfflinePauseTest, TwoSecondsOfflineOrLessShowNothingLongerStopsTheTouchesUntilClosed) {
    GoOffline();
    StepSeconds(1.9);
    GoOnline();
    StepSeconds(0.5);
    GoOffline();
    StepSeconds(1.9);
    // 3.8 s offline in all, but no single stretch over 2 s. The next 0.5 s makes the current one
    // 2.4 s.
    EXPECT_FALSE(dialog->ActiveSelf()) << "a break restarts the count";
    EXPECT_TRUE(InputOn());
    StepSeconds(0.5);
    EXPECT_TRUE(dialog->ActiveSelf());
    EXPECT_FALSE(InputOn());

    // Closed while still offline: it comes back on the next frame.
    Tap(*closeButton);
    EXPECT_TRUE(dialog->ActiveSelf());
    EXPECT_FALSE(InputOn());

    // Back online: the count resets, the open dialog stays until it is closed.
    GoOnline();
    StepSeconds(1);
    EXPECT_TRUE(dialog->ActiveSelf());
    Tap(*closeButton);
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_TRUE(InputOn());
    // Longer than the 2 s limit, so a count left running would open the dialog again.
    StepSeconds(5);
    EXPECT_FALSE(dialog->ActiveSelf());
}

TEST_F(OfflinePauseTest, AClosedDialogLeavesInputThatTheLevelSwitchedOffOff) {
    // Off before the dialog opens, so closing the dialog must not switch it on.
    InputManager::Instance()->SetIsActive(false);  // a game over
    GoOffline();
    StepSeconds(2.5);
    ASSERT_TRUE(dialog->ActiveSelf());
    // Online first: closed while still offline, the dialog would come back on the next frame.
    GoOnline();
    Tap(*closeButton);
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_FALSE(InputOn());
}

}  // namespace
}  // namespace Ads::testing
