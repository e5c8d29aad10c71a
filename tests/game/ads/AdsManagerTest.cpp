/*
 * Pins down how the ad manager starts, loads, retries, paces and shows ads, against a network that
 * fails or stays silent on demand. A typical test starts the manager with Init, asks for an ad,
 * steps frames so that the network's answer arrives, then pays or hides the ad by hand. What
 * happened is read from sdk->Journal(), the calls that reached the network, and from journal, the
 * hooks in the order they ran. Preload makes a unit ready without a counted load, so the counted
 * loads are the manager's own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/game/ads/AdsFixture.h"

namespace Ads::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A test begins with a manager that is installed but not yet started. Install replaces both
// manager and network, so ads and sdk then point to new objects, the network's log begins empty,
// and holdLoads has to be set after it.
class AdsManagerTest : public AdsFixture {
  protected:
    // Steps frame by frame until the journal holds `count` entries starting with
    // `prefix`; the real time then, or -1 after `maxSeconds`.
    double WhenJournalHas(const std::string& prefix, int count, double maxSeconds = 200) {
        // The count is checked before stepping, so an entry already there returns the present
        // time. At 60 frames a second the default bound is 12000 frames.
        for (int i = 0; i < maxSeconds * 60; ++i) {
            if (sdk->Count(prefix) >= count)
                return engine::Time::UnscaledTime();
            Step();
        }
        return -1;
    }
    // Moves the real clock past the pacing interval since the start.
    void PassInterval() { StepSeconds(ads->Interval() + 0.1); }
};

TEST_F(AdsManagerTest, StartUpGivesTheSdkEveryDistinctUnitAndTheDeviceIdThenWaitsForIt) {
    AdsManagerSettings settings = TestUnits();
    settings.rewardedAdUnitIDs = {"r1", "i1"};  // a unit in two lists goes once
    Install(settings, {});
    engine::Task<> init = ads->InitAdsAsync({});
    EXPECT_TRUE(init.IsCompleted()) << "this SDK answers inside its start";
    EXPECT_TRUE(ads->IsInitialize());
    // Units go out as interstitials, rewarded, then banner, and i1 keeps its first place. The user
    // id and the logging switch are sent before the SDK is started.
    EXPECT_THAT(sdk->Journal(), ElementsAre("SetUserId " + engine::Device::UniqueIdentifier(),
                                            "SetVerboseLogging off", "InitializeSdk i1 i2 r1 b1"));

    // No unit at all: the SDK starts without a unit list; no banner: none is named.
    AdsManagerSettings none;
    Install(none, {});
    ads->InitAdsAsync({}).Forget();
    EXPECT_EQ(sdk->Journal().back(), "InitializeSdk without units");
    AdsManagerSettings noBanner = TestUnits();
    noBanner.bannerAdUnitID = "";
    Install(noBanner, {});
    ads->InitAdsAsync({}).Forget();
    EXPECT_EQ(sdk->Journal().back(), "InitializeSdk i1 i2 r1");
}

TEST_F(AdsManagerTest, AnSdkThatNeverSaysItIsUpKeepsTheStartWaitingUntilItsTokenEndsIt) {
    Install(TestUnits(), {.neverInitialize = true});
    engine::CancellationTokenSource boot;
    engine::Task<> init = ads->InitAdsAsync(boot.Token());
    // 600 frames are 10 s, and the start has not given up by then.
    Step(600);
    EXPECT_FALSE(init.IsCompleted());
    EXPECT_FALSE(ads->IsInitialize());
    boot.Cancel();
    // Cancelling ends the waiting task at once; no frame is stepped in between.
    EXPECT_EQ(init.Status(), engine::TaskStatus::Canceled);

    // Cancelled before it starts: nothing reaches the SDK.
    Install(TestUnits(), {});
    engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    engine::Task<> early = ads->InitAdsAsync(cancelled.Token());
    EXPECT_EQ(early.Status(), engine::TaskStatus::Canceled);
    EXPECT_THAT(sdk->Journal(), IsEmpty());

    // The SDK's late word still counts.
    Install(TestUnits(), {.neverInitialize = true});
    engine::Task<> late = ads->InitAdsAsync({});
    Step(30);
    sdk->ReportInitialized();
    // One frame lets the waiting task go on after the report.
    Step();
    EXPECT_TRUE(late.IsCompleted());
    EXPECT_TRUE(ads->IsInitialize());
}

TEST_F(AdsManagerTest, FailedLoadsComeBackAfterTwoToTheNSecondsCappedAtSixtyFourAndASuccessResets) {
    Install(TestUnits(), {.loadsFail = true});
    Init();
    int anyFailed = 0;
    ads->OnAnyFailedLoad()
        .Subscribe([&](const engine::Unit&) { ++anyFailed; })
        .AddTo(engine::GameObject::Create("Listener"));
    engine::LogCapture log;
    ads->LoadAd("i1");
    // The times at which loads were asked for: nine of them give the eight gaps checked below.
    std::vector<double> at{WhenJournalHas("LoadInterstitial", 1)};
    for (int n = 2; n <= 9; ++n)
        at.push_back(WhenJournalHas("LoadInterstitial", n, 80));
    // A last entry of -1 would mean that the ninth load did not come within 80 s, a bound that
    // leaves room for the longest wait of 64 s.
    ASSERT_GT(at.back(), 0);
    // After failure n the wait is 2 to the power n seconds, with n capped at 6: the third failure
    // waits 8 s, the seventh 64 s and not 128.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("retry " + std::to_string(i + 1));
        // Each load fails on the frame after it was asked for, and the wait starts there.
        EXPECT_NEAR(at[i + 1] - at[i], expected[i], 3.0 / 60);
    }
    Step();  // the ninth fails
    EXPECT_EQ(ads->RetryAttempt("i1"), 9);
    EXPECT_EQ(anyFailed, 9) << "every failed interstitial load is told";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "ロード失敗:fault injected: no ad to load"));

    // One success sets the count back: the next failure waits 2 s again.
    sdk->faults.loadsFail = false;
    // The tenth load follows the 64 s wait after the ninth failure. It succeeds, and the two
    // frames below bring its answer.
    WhenJournalHas("LoadInterstitial", 10, 80);
    Step(2);
    EXPECT_EQ(ads->RetryAttempt("i1"), 0);
    // BeginLoad tells whether a load of the unit is outstanding; false means that the LoadAd below
    // is not dropped.
    EXPECT_FALSE(ads->BeginLoad("i1"));
    sdk->faults.loadsFail = true;
    ads->LoadAd("i1");
    const double again = WhenJournalHas("LoadInterstitial", 11);
    EXPECT_NEAR(WhenJournalHas("LoadInterstitial", 12) - again, 2, 3.0 / 60);
}

TEST_F(AdsManagerTest, ALoadIsAskedOnceWhileOutstandingAndNotAtAllForAnEmptyUnit) {
    sdk->holdLoads = true;
    Init();
    ads->LoadAd("");
    ads->LoadAd("r1");
    ads->LoadAd("r1");
    // LoadAds asks for the listed units, the banner included, but r1 is still outstanding and is
    // not asked for again.
    ads->LoadAds();
    EXPECT_EQ(sdk->Count("LoadRewardedAd r1"), 1);
    EXPECT_EQ(sdk->Count("LoadInterstitial i1"), 1);
    EXPECT_EQ(sdk->Count("LoadInterstitial i2"), 1);
    EXPECT_EQ(sdk->Count("CreateBanner b1"), 1);
    EXPECT_TRUE(ads->BeginLoad("r1"));
    // A load that gets no answer keeps its unit loading: later requests are dropped.
    Step(600);
    ads->LoadAd("r1");
    EXPECT_EQ(sdk->Count("LoadRewardedAd r1"), 1);
    // The answer ends the outstanding state, so the same request now reaches the network a second
    // time.
    sdk->CompleteLoad("r1");
    EXPECT_FALSE(ads->BeginLoad("r1"));
    ads->LoadAd("r1");
    EXPECT_EQ(sdk->Count("LoadRewardedAd r1"), 2);
}

TEST_F(AdsManagerTest, EventsOfAUnitInNoListOnlyTouchItsLoadingAndRetryEntries) {
    Init();
    std::vector<std::string> heard;
    auto listen = [&](engine::Observable<engine::Unit> stream, std::string name) {
        stream.Subscribe([&heard, name](const engine::Unit&) { heard.push_back(name); })
            .AddTo(engine::GameObject::Create("Listener"));
    };
    listen(ads->OnAnyFailedLoad(), "anyFailed");
    listen(ads->OnCloseInterstitial(), "closed");
    listen(ads->OnAnyGetReward(), "reward");
    const AdInfo stranger{"x9", AdFormat::Interstitial, "", "", 0};
    // The events are sent by hand into the network's streams, since the manager has made no
    // request for x9.
    sdk->Interstitial().loadFailed.OnNext({"x9", {}});
    EXPECT_EQ(ads->RetryAttempt("x9"), 1);
    sdk->Interstitial().loaded.OnNext(stranger);
    EXPECT_EQ(ads->RetryAttempt("x9"), 0);
    sdk->Interstitial().displayed.OnNext(stranger);
    sdk->Interstitial().displayFailed.OnNext({stranger, {}});
    sdk->Interstitial().hidden.OnNext(stranger);
    // 3 s, longer than the first retry wait of 2 s, so that a delayed reaction would be caught
    // too.
    Step(180);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
    EXPECT_EQ(sdk->Count("Show"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AttributionSDKProvider::kInterstitialEventKey), 0);
}

TEST_F(AdsManagerTest, InterstitialsArePacedByTheIntervalSinceTheLastFullScreenAdEnded) {
    Init();
    int closed = 0;
    ads->OnCloseInterstitial()
        .Subscribe([&](const engine::Unit&) { ++closed; })
        .AddTo(engine::GameObject::Create("Listener"));
    sdk->Preload("i1", AdFormat::Interstitial);
    // The first request after start-up: the real time since start is below the interval.
    ads->ShowInterstitialAd(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
    PassInterval();
    ads->ShowInterstitialAd(2);  // modulo the list: unit 0
    EXPECT_EQ(sdk->Journal().back(), "ShowInterstitial i1 [] []");
    EXPECT_TRUE(ads->IsBeginShowAnyInterstitial());
    // The show is asked for in one frame and displayed in the next, so the request flag is set
    // before the manager reports a full-screen ad.
    Step();
    EXPECT_TRUE(ads->IsShowingFullScreenAd());
    // While one is outstanding another request is dropped, the interval long past.
    PassInterval();
    ads->ShowInterstitialAd(1);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);

    sdk->Hide();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->IsBeginShowAnyInterstitial());
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
    // Exact equality holds because no frame is stepped between Hide and this check.
    EXPECT_DOUBLE_EQ(ads->LastShowAdTime(), engine::Time::UnscaledTime());
    EXPECT_EQ(sdk->Count("LoadInterstitial i1"), 1) << "the next ad of the unit";
    // Paced from the end of that ad.
    StepSeconds(ads->Interval() - 1);
    ads->ShowInterstitialAd(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);
    StepSeconds(1.1);
    ads->ShowInterstitialAd(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 2);
}

TEST_F(AdsManagerTest, AnInterstitialThatFailsToShowClearsTheRequestAndIsLoadedForTheNextOne) {
    Init();
    engine::LogCapture log;
    PassInterval();
    ads->ShowInterstitialAd(1);  // i2 was never loaded
    // The show is requested although i2 is not loaded. The network's refusal arrives one frame
    // later, clears the flag and leads to the load.
    EXPECT_TRUE(ads->IsBeginShowAnyInterstitial());
    Step();
    EXPECT_FALSE(ads->IsBeginShowAnyInterstitial());
    EXPECT_EQ(sdk->Count("LoadInterstitial i2"), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "ShowFaili2\n[Message]the ad is not loaded\n[Code]DisplayFailed\n"
                             "[Waterfall]\n[AdLoadFailureInfo]fault injected: the ad is not "
                             "loaded\n[MediatedNetworkErrorMessage]"));
    Step();  // loaded now
    // No interval is waited out here: the failed show has not moved the time that pacing counts
    // from.
    ads->ShowInterstitialAd(1);
    Step();
    EXPECT_EQ(sdk->Showing()->adUnitIdentifier, "i2");
}

TEST_F(AdsManagerTest, ARewardedRequestBeforeTheSdkIsUpStartsFailsAndEndsAndShowsNothing) {
    const RewardUi ui = MakeRewardUi();
    std::vector<std::string> seen;
    ads->ShowRewardedAd(
        0,
        [&] {
            seen.push_back("start");
            seen.push_back(ui.button->Interactable() ? "button on" : "button off");
            seen.push_back(ui.loading->ActiveSelf() ? "loading shown" : "loading hidden");
        },
        [&] {
            seen.push_back("end");
            seen.push_back(ui.button->Interactable() ? "button on" : "button off");
            seen.push_back(ui.loading->ActiveSelf() ? "loading shown" : "loading hidden");
        },
        [&] { seen.push_back("reward"); }, [&] { seen.push_back("failed"); }, ui.button, ui.loading,
        ui.holder, "place");
    // All of this has run inside the call. The button and the loading object change before their
    // hook is called, so start sees them already switched and end sees them restored.
    EXPECT_THAT(seen, ElementsAre("start", "button off", "loading shown", "failed", "end",
                                  "button on", "loading hidden"));
    // 10 s of frames, so that a load or show put off until later would be counted as well.
    Step(600);
    EXPECT_EQ(sdk->Count("Load"), 0) << "no load is asked for on this path";
    EXPECT_EQ(sdk->Count("Show"), 0);

    // Up, but the unit is not loaded: the same, and still no load.
    Init();
    AskReward(ui);
    EXPECT_THAT(journal, ElementsAre("start", "failed", "end"));
    EXPECT_EQ(sdk->Count("Load"), 0);
}

TEST_F(AdsManagerTest, APaidRewardCallsTheRewardHooksAndItsHiddenEventNoFailure) {
    Init();
    int anyReward = 0;
    ads->OnAnyGetReward()
        .Subscribe([&](const engine::Unit&) { ++anyReward; })
        .AddTo(engine::GameObject::Create("Listener"));
    sdk->Preload("r1", AdFormat::Rewarded);
    const RewardUi ui = MakeRewardUi();
    AskReward(ui);
    EXPECT_THAT(journal, ElementsAre("start"));
    EXPECT_EQ(sdk->Journal().back(), "ShowRewardedAd r1 [place]");
    Step();
    EXPECT_THAT(journal, ElementsAre("start", "end")) << "displayed";
    EXPECT_TRUE(ui.button->Interactable());
    sdk->PayReward();
    EXPECT_THAT(journal, ElementsAre("start", "end", "reward"));
    EXPECT_EQ(anyReward, 1);
    EXPECT_TRUE(ads->HasGottenReward());
    // The payment itself moves the pacing time, while the ad is still open.
    EXPECT_DOUBLE_EQ(ads->LastShowAdTime(), engine::Time::UnscaledTime());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AttributionSDKProvider::kRewardEventKey), 1);
    sdk->Hide();
    // 10 s, beyond the 5 s limit of a show task, so a late failure would still reach journal.
    Step(600);
    // The unit's next ad loads for the request's button: load-start, then load-end.
    EXPECT_THAT(journal, ElementsAre("start", "end", "reward", "start", "end"));
    EXPECT_EQ(sdk->Count("LoadRewardedAd r1"), 1);
}

TEST_F(AdsManagerTest, ARewardedAdClosedBeforeItPaysFailsOnce) {
    Install(TestUnits(), {.hideBeforeReward = true});
    Init();
    int anyReward = 0;
    ads->OnAnyGetReward()
        .Subscribe([&](const engine::Unit&) { ++anyReward; })
        .AddTo(engine::GameObject::Create("Listener"));
    sdk->Preload("r1", AdFormat::Rewarded);
    AskReward(MakeRewardUi());
    Step(600);
    // Displayed (end), closed: the next ad's load starts, the request fails, the load ends.
    EXPECT_THAT(journal, ElementsAre("start", "end", "start", "failed", "end"));
    EXPECT_EQ(anyReward, 0);
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
}

TEST_F(AdsManagerTest, ARewardedAdThatFailsToShowFailsAndLoadsItsUnitAgain) {
    Install(TestUnits(), {.showsFail = true});
    Init();
    sdk->Preload("r1", AdFormat::Rewarded);
    const RewardUi ui = MakeRewardUi();
    AskReward(ui);
    Step();
    // No end hook follows the failure yet: the reload starts at once and keeps the button off, and
    // end runs when that load is answered a frame later.
    EXPECT_THAT(journal, ElementsAre("start", "failed", "start"));
    EXPECT_FALSE(ui.button->Interactable()) << "while the unit loads again";
    Step();
    EXPECT_THAT(journal, ElementsAre("start", "failed", "start", "end"));
    EXPECT_TRUE(ui.button->Interactable());
    EXPECT_FALSE(ui.loading->ActiveSelf());
    EXPECT_EQ(sdk->Count("LoadRewardedAd r1"), 1);
}

TEST_F(AdsManagerTest, AShowTaskStillWaitingAfterFiveSecondsEndsFailsAndClearsItsHooks) {
    // Ready when asked, then gone: the task loads it again, and the load never answers.
    Install(TestUnits(), {.adsExpire = true});
    sdk->holdLoads = true;
    Init();
    int anyFailed = 0;
    ads->OnAnyFailedLoad()
        .Subscribe([&](const engine::Unit&) { ++anyFailed; })
        .AddTo(engine::GameObject::Create("Listener"));
    sdk->Preload("r1", AdFormat::Rewarded);
    AskReward(MakeRewardUi());
    EXPECT_EQ(sdk->Count("LoadRewardedAd r1"), 1);
    // The game's time scale does not hold the 5 s back.
    engine::Time::SetTimeScale(0);
    // The two steps reach 4.9 s and then 5.1 s of real time, one on each side of the limit.
    StepSeconds(4.9);
    EXPECT_THAT(journal, ElementsAre("start", "start")) << "the load started the hook again";
    EXPECT_TRUE(ads->HasRewardRequest());
    StepSeconds(0.2);
    // On a timeout end runs before failed, the reverse of the order for a request that is refused
    // at once.
    EXPECT_THAT(journal, ElementsAre("start", "start", "end", "failed"));
    EXPECT_EQ(anyFailed, 1);
    EXPECT_FALSE(ads->HasRewardRequest());
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
    engine::Time::SetTimeScale(1);
}

TEST_F(AdsManagerTest, RewardCallbacksStopWithTheLinkObjectButThePaidRewardStillCounts) {
    Init();
    sdk->Preload("r1", AdFormat::Rewarded);
    RewardUi ui = MakeRewardUi();
    AskReward(ui);
    Step();
    ASSERT_THAT(journal, ElementsAre("start", "end"));
    engine::GameObject& linked = ui.holder->gameObject();
    engine::Destroy(&linked);  // the scene changed under the ad
    // After this frame the holder is gone and LinkObject reads null, which is what cuts off the
    // hooks.
    Step();
    EXPECT_EQ(ads->LinkObject(), nullptr);
    sdk->PayReward();
    sdk->Hide();
    Step(600);
    // Neither the reward nor the start of the unit's next load reaches the hooks any more.
    EXPECT_THAT(journal, ElementsAre("start", "end"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AttributionSDKProvider::kRewardEventKey), 1);
}

TEST_F(AdsManagerTest, SwitchingTheHolderOffCancelsTheRequestUnderWay) {
    Install(TestUnits(), {.adsExpire = true});
    sdk->holdLoads = true;
    Init();
    sdk->Preload("r1", AdFormat::Rewarded);
    RewardUi ui = MakeRewardUi();
    AskReward(ui);
    // 10 frames are far below the 5 s limit, so the failure below comes from switching off and not
    // from the timeout.
    Step(10);
    ui.holder->gameObject().SetActive(false);
    EXPECT_THAT(journal, ElementsAre("start", "start", "end", "failed"));
    EXPECT_FALSE(ads->HasRewardRequest());
}

TEST_F(AdsManagerTest, AFullScreenAdMutesTheGameAfterHalfASecondAndItsEndBringsTheSoundBack) {
    Build();
    // Gives the audio about 0.67 s to reach its normal level, so that a later change can be put
    // down to the ad.
    Step(40);
    ASSERT_EQ(MasterDecibels(), 0.0f);
    Init();
    PassInterval();
    sdk->Preload("i1", AdFormat::Interstitial);
    ads->ShowInterstitialAd(0);
    Step();
    ASSERT_TRUE(ads->IsShowingFullScreenAd());
    engine::Time::SetTimeScale(0);  // the game pauses under it: the mute runs on real time
    // 0.4 s falls before the mute and 1.1 s after it. The return of the sound is checked at the
    // same two times after Hide.
    StepSeconds(0.4);
    EXPECT_EQ(MasterDecibels(), 0.0f);
    StepSeconds(0.7);
    EXPECT_EQ(MasterDecibels(), -80.0f);
    sdk->Hide();
    StepSeconds(0.4);
    EXPECT_EQ(MasterDecibels(), -80.0f);
    StepSeconds(0.7);
    EXPECT_EQ(MasterDecibels(), 0.0f);

    // With the sound switched off it stays silent after the ad.
    engine::PlayerPrefs::SetInt(Scripts::Services::AudioManager::kSoundActiveKey, 0);
    sdk->Preload("r1", AdFormat::Rewarded);
    AskReward(MakeRewardUi());
    Step();
    sdk->Hide();
    // Longer than the 1.1 s in which the sound was back above, so silence here is due to the
    // setting.
    StepSeconds(1.5);
    EXPECT_EQ(MasterDecibels(), -80.0f);
    engine::Time::SetTimeScale(1);
}

TEST_F(AdsManagerTest, ReadinessNeedsTheSdkUpAndTheUnitLoaded) {
    EXPECT_FALSE(ads->IsAdReady("i1"));
    // The units are made ready before the start, so that the SDK being down is the one thing that
    // keeps them from counting as ready.
    sdk->Preload("i1", AdFormat::Interstitial);
    sdk->Preload("i2", AdFormat::Interstitial);
    sdk->Preload("r1", AdFormat::Rewarded);
    EXPECT_FALSE(ads->IsAdReady("i1")) << "before the start";
    EXPECT_FALSE(ads->IsAllAdsReady());
    Init();
    EXPECT_TRUE(ads->IsAdReady("i1"));
    EXPECT_TRUE(ads->IsAdReady("r1"));
    EXPECT_TRUE(ads->IsAllAdsReady());
    // No banner has been asked for here, yet its unit counts as ready once the manager is up.
    EXPECT_TRUE(ads->IsAdReady("b1")) << "the banner unit itself";
    EXPECT_FALSE(ads->IsAdReady("nothing"));
    PassInterval();
    ads->ShowInterstitialAd(1);
    Step();
    EXPECT_FALSE(ads->IsAdReady("i2")) << "shown once";
    // i1 and r1 have not been shown; one unit that is not ready is enough to make this false.
    EXPECT_FALSE(ads->IsAllAdsReady());
}

TEST_F(AdsManagerTest, TheBannerIsMadeAtTheBottomShownOnceLoadedAndGoesWhole) {
    Init();
    ads->LoadAd("b1");
    EXPECT_THAT(
        std::vector<std::string>(sdk->Journal().end() - 4, sdk->Journal().end()),
        ElementsAre("CreateBanner b1 bottom", "SetBannerExtraParameter b1 adaptive_banner=true",
                    "SetBannerBackgroundColor b1 255,255,255,255", "StartBannerAutoRefresh b1"));
    // The banner is created hidden and appears when its load is answered, one frame later.
    EXPECT_FALSE(sdk->BannerShown());
    Step();
    EXPECT_TRUE(sdk->BannerShown());
    ads->HideBanner();
    // Hiding does more than take the banner off the screen: refresh stops and the banner is
    // destroyed, in that order.
    EXPECT_THAT(std::vector<std::string>(sdk->Journal().end() - 3, sdk->Journal().end()),
                ElementsAre("HideBanner b1", "StopBannerAutoRefresh b1", "DestroyBanner b1"));
    EXPECT_FALSE(sdk->BannerCreated());

    struct Case {
        float sdkHeight;
        int expected;
    };
    // The cases fit a factor of 2.25 with the fraction dropped: 50 gives 112.5 and so 112, 90
    // gives 202.5 and so 202, and 32 gives exactly 72.
    for (const Case& c : {Case{50, 112}, Case{90, 202}, Case{32, 72}, Case{0, 0}}) {
        sdk->adaptiveBannerHeight = c.sdkHeight;
        EXPECT_EQ(ads->GetAdaptiveBannerHeight(), c.expected) << c.sdkHeight;
    }
}

TEST_F(AdsManagerTest, UpdateLastShowAdTimeHoldsTheNextInterstitialBack) {
    Init();
    sdk->Preload("i1", AdFormat::Interstitial);
    // The unit is ready and the interval has passed, so only the update below can hold the ad
    // back.
    PassInterval();
    ads->UpdateLastShowAdTime();
    ads->ShowInterstitialAd(0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
}

}  // namespace
}  // namespace Ads::testing
