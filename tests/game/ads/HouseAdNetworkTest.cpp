/*
 * Runs the built-in ad network behind a real AdsManager and plays the user with a simulated finger
 * on its buttons. A test installs a network, starts the manager, loads a unit and then steps time
 * across each limit to see the state just before and just after it. The consent answer is saved in
 * the preferences, so a second install in the same test acts as the next start of the game. The
 * settings tests stand apart: they write small JSON files and read them back, and check the assets
 * the game ships with.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/camera/Screen.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdNetworkSettingsAsset.h"
#include "game/ads/GDPR.h"
#include "game/ads/HouseAdNetwork.h"
#include "tests/game/ads/AdsFixture.h"

namespace Ads::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Round times that the tests step across, and no random failures, so each load succeeds unless a
// test changes the rate.
HouseAdSettings Quick() {
    HouseAdSettings s;
    s.initSeconds = 0.5f;
    s.loadSeconds = 1;
    s.loadFailureRate = 0;
    s.interstitialSeconds = 5;
    s.rewardedSeconds = 8;
    return s;
}

// The house network behind a fresh manager, on a screen of the game's size with the finger.
class HouseAdNetworkTest : public AdsFixture {
  protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The banner's expected place follows from this size: its centre at 360 is half of the 720
        // width.
        engine::Screen::SetSize(720, 1280);
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        Finger();
    }

    // May be called again within a test to restart with other settings while the saved preferences
    // stay. The manager takes ownership of the network, and `house` is a plain pointer to it, so
    // references from before a new call should not be used afterwards.
    HouseAdNetwork& House(HouseAdSettings settings = Quick()) {
        auto network = std::make_unique<HouseAdNetwork>(settings);
        house = network.get();
        ads = &AdsManager::Install(TestUnits(), std::move(network));
        return *house;
    }
    // The manager's start; with `answer` the consent dialog is answered by the finger.
    void Start(std::optional<bool> answer = std::nullopt) {
        ads->InitAdsAsync({}).Forget();
        // The extra 0.05 s carries the clock past the SDK's own start time, so the dialog is up by
        // the next line if it is going to come at all.
        StepSeconds(house->Settings().initSeconds + 0.05);
        // The value says which button to tap, while an empty optional taps nothing and leaves an
        // open dialog waiting. A false inside the optional is therefore still an answer.
        if (answer && house->IsConsentFlowShowing())
            Tap(*(*answer ? house->Screen()->AcceptButton() : house->Screen()->DeclineButton()));
        Step();
    }
    // Presses the centre of the target in screen coordinates. The frames between press and release
    // let the event system see both, and the last two let the click take effect.
    void Tap(engine::Component& target) {
        const engine::Rect r = target.GetComponent<engine::RectTransform>()->ScreenRect();
        Finger().Press(engine::Vec2{r.x + r.width / 2, r.y + r.height / 2});
        Step(2);
        Finger().Release();
        Step(2);
    }
    HouseAdScreen& Screen() { return *house->Screen(); }
    // Loads the unit and waits for its answer.
    void Load(const std::string& unit) {
        ads->LoadAd(unit);
        // BeginLoad stays true while a load is running. The limit of 600 frames ends the wait if
        // no answer comes, and a failed load ends it too, so the callers check readiness
        // themselves.
        for (int i = 0; i < 600 && ads->BeginLoad(unit); ++i)
            Step();
    }

    HouseAdNetwork* house = nullptr;
};

TEST_F(HouseAdNetworkTest, TheFirstStartAsksForConsentInADialogAndKeepsTheAnswer) {
    House();
    ads->InitAdsAsync({}).Forget();
    // The start time is 0.5 s: 0.4 s is short of it, and the further 0.2 s passes it.
    StepSeconds(0.4);
    EXPECT_FALSE(house->IsConsentFlowShowing()) << "the SDK starts after its own time";
    StepSeconds(0.2);
    ASSERT_TRUE(house->IsConsentFlowShowing());
    EXPECT_FALSE(house->IsInitialized()) << "waiting for the user";
    // No answer is assumed however long the user waits here: the manager's start stays pending.
    StepSeconds(30);
    EXPECT_FALSE(ads->IsInitialize());
    Tap(*Screen().AcceptButton());
    EXPECT_FALSE(house->IsConsentFlowShowing());
    EXPECT_TRUE(ads->IsInitialize());
    EXPECT_EQ(house->GetSdkConfiguration().consentGeography, ConsentGeography::Gdpr);
    EXPECT_EQ(GDPR::Consent(), ConsentOutcome::Granted);
    EXPECT_EQ(std::get<std::int32_t>(prefs().SavedValues().at(HouseAdNetwork::kConsentKey)), 1)
        << "saved at once";

    // The next start remembers it.
    House();
    // No tap is made here, so the manager can come up only if the stored answer is used in place
    // of the dialog.
    Start();
    EXPECT_FALSE(house->IsConsentFlowShowing());
    EXPECT_TRUE(ads->IsInitialize());
}

TEST_F(HouseAdNetworkTest, DecliningIsAnAnswerToo) {
    House();
    Start(false);
    EXPECT_TRUE(ads->IsInitialize());
    EXPECT_EQ(GDPR::Consent(), ConsentOutcome::Declined);
}

TEST_F(HouseAdNetworkTest, OutsideTheConsentRegionNobodyIsAsked) {
    HouseAdSettings elsewhere = Quick();
    elsewhere.consentRegion = false;
    House(elsewhere);
    Start();
    EXPECT_FALSE(house->IsConsentFlowShowing());
    EXPECT_TRUE(ads->IsInitialize());
    EXPECT_EQ(house->GetSdkConfiguration().consentGeography, ConsentGeography::Other);
    // Nobody was asked, which is kept apart from a refusal.
    EXPECT_EQ(GDPR::Consent(), ConsentOutcome::NotGiven);
}

TEST_F(HouseAdNetworkTest, ShowDynamicOpensTheDialogAgainAndChangesTheAnswer) {
    House();
    Start(true);
    GDPR::ShowDynamic();
    // Checked without a frame in between: the call opens the dialog directly, although the saved
    // answer would keep it closed at a start.
    ASSERT_TRUE(Screen().IsConsentShowing());
    Tap(*Screen().DeclineButton());
    EXPECT_EQ(GDPR::Consent(), ConsentOutcome::Declined);
    EXPECT_EQ(attribution->calls.back(), "consent declined");
}

TEST_F(HouseAdNetworkTest, LoadsTakeTheirTimeAndFailAtTheConfiguredRate) {
    House();
    Start(true);
    ads->LoadAd("i1");
    // A load takes 1 s, so it is still running at 0.9 s and has finished at 1.1 s.
    StepSeconds(0.9);
    EXPECT_TRUE(ads->BeginLoad("i1"));
    StepSeconds(0.2);
    EXPECT_FALSE(ads->BeginLoad("i1"));
    EXPECT_TRUE(ads->IsAdReady("i1"));

    HouseAdSettings failing = Quick();
    failing.loadFailureRate = 1;
    House(failing);
    Start(true);
    // One interstitial and one rewarded unit, so the failure path of both formats is covered. The
    // wait ends at the first failure, before a retry adds to the count.
    for (const char* unit : {"i1", "r1"}) {
        Load(unit);
        EXPECT_FALSE(ads->IsAdReady(unit)) << unit;
        EXPECT_EQ(ads->RetryAttempt(unit), 1) << unit;
    }

    // A rate of one in two: about half of many loads fail, the same ones for the same seed.
    HouseAdSettings half = Quick();
    half.loadFailureRate = 0.5f;
    // With no load time a single frame brings the answer, which keeps 200 loads short.
    half.loadSeconds = 0;
    House(half);
    Start(true);
    int failed = 0;
    for (int i = 0; i < 200; ++i) {
        // Goes straight to the network with a new unit name each time, so no load meets an ad that
        // is already there.
        house->LoadRewardedAd("x" + std::to_string(i));
        Step();
        failed += house->IsRewardedAdReady("x" + std::to_string(i)) ? 0 : 1;
    }
    // About 100 failures are expected with a standard deviation near 7, so limits 30 away on each
    // side leave room for another random sequence.
    EXPECT_GT(failed, 70);
    EXPECT_LT(failed, 130);
}

TEST_F(HouseAdNetworkTest, ALoadBeforeTheStartFails) {
    House();
    ads->InitAdsAsync({}).Forget();  // and the player takes a while on the consent dialog
    ads->LoadAd("i1");
    // The SDK's 0.5 s start time is over by now as well, so the unanswered dialog is what still
    // holds the start back.
    StepSeconds(1.1);
    EXPECT_EQ(ads->RetryAttempt("i1"), 1);
}

TEST_F(HouseAdNetworkTest, AnInterstitialCountsDownThenItsCloseButtonEndsIt) {
    House();
    Start(true);
    Load("i1");
    int closed = 0;
    ads->OnCloseInterstitial()
        .Subscribe([&](const engine::Unit&) { ++closed; })
        .AddTo(engine::GameObject::Create("Listener"));
    // Lets the manager's minimum gap between interstitials pass before the first request.
    StepSeconds(ads->Interval());
    ads->ShowInterstitialAd(0);
    Step();
    ASSERT_TRUE(Screen().IsAdShowing());
    EXPECT_TRUE(ads->IsShowingFullScreenAd());
    EXPECT_EQ(Screen().AdShowingFormat(), AdFormat::Interstitial);
    EXPECT_FALSE(Screen().IsCloseShown());
    engine::Time::SetTimeScale(0);  // the game pauses under it; the ad counts on real time
    // Just under 5 s have run, and the fraction of a second that is left reads as 1, so the
    // countdown does not show zero before the close button appears.
    StepSeconds(4.9);
    EXPECT_EQ(Screen().SecondsLeft(), 1);
    EXPECT_FALSE(Screen().IsCloseShown());
    StepSeconds(0.2);
    ASSERT_TRUE(Screen().IsCloseShown());
    // The time scale is still 0 here: the button has to work while the game is paused, or the
    // player could not leave the ad.
    Tap(*Screen().CloseButton());
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(Screen().IsAdShowing());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
    EXPECT_TRUE(ads->BeginLoad("i1")) << "the next one loads";

    // The next request, once the interval has passed, finds the unit loaded again.
    StepSeconds(ads->Interval() + 0.1);
    ads->ShowInterstitialAd(0);
    Step();
    EXPECT_TRUE(Screen().IsAdShowing());
}

TEST_F(HouseAdNetworkTest, ARewardedAdPaysAtTheEndOfItsCountdownAndMayBeLeftEarlierWithoutPay) {
    House();
    Start(true);
    Load("r1");
    const RewardUi ui = MakeRewardUi();
    AskReward(ui);
    Step();
    ASSERT_TRUE(Screen().IsAdShowing());
    EXPECT_TRUE(Screen().IsCloseShown()) << "there from the start";
    // The reward needs 8 s: 7.9 s earns nothing and 8.1 s does.
    StepSeconds(7.9);
    EXPECT_FALSE(Screen().IsRewardEarned());
    StepSeconds(0.2);
    EXPECT_TRUE(Screen().IsRewardEarned());
    // The ad is still open at this point, so the reward is paid when the countdown ends and does
    // not wait for the close button.
    EXPECT_THAT(journal, ElementsAre("start", "end", "reward"));
    Tap(*Screen().CloseButton());
    EXPECT_FALSE(Screen().IsAdShowing());

    Load("r1");
    journal.clear();
    AskReward(ui);
    // Leaves after about 3 of the 8 s, so the journal ends with "failed" and holds no "reward".
    StepSeconds(3);
    Tap(*Screen().CloseButton());
    EXPECT_THAT(journal, ElementsAre("start", "end", "start", "failed"));
}

TEST_F(HouseAdNetworkTest, TheBannerSitsAtTheBottomCentreAtTheAdaptiveHeight) {
    House();
    Start(true);
    // Loading is all a banner needs: it appears by itself once the load is done, with no separate
    // call to show it.
    ads->LoadAd("b1");
    EXPECT_EQ(Screen().IsBannerShown(), false);
    StepSeconds(1.1);
    ASSERT_TRUE(Screen().IsBannerShown());
    const engine::Rect r = Screen().BannerRect()->ScreenRect();
    // Screen coordinates count upwards, so 0 is the bottom edge.
    EXPECT_NEAR(r.y, 0, 0.5);
    EXPECT_NEAR(r.x + r.width / 2, 360, 0.5);
    EXPECT_NEAR(r.width, 720, 0.5);
    EXPECT_NEAR(r.height, 112.5, 0.5);
    // The height is given in whole units, with the half of 112.5 dropped.
    EXPECT_EQ(ads->GetAdaptiveBannerHeight(), 112);
    ads->HideBanner();
    EXPECT_FALSE(Screen().IsBannerShown());
    StepSeconds(40);
    EXPECT_FALSE(Screen().IsBannerShown()) << "a destroyed banner's refresh does not bring it back";
}

class AdSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("deepdrop_ad_settings_" + std::to_string(::getpid()) + ".json");
    }
    // Does nothing when the file is not there, as in the test that reads the shipped assets.
    void TearDown() override { std::filesystem::remove(file); }
    template <class T>
    std::string ErrorOf(const std::string& json) {
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // and writes it out before it is read below.
        std::ofstream(file) << json;
        try {
            engine::ReadAssetFile<T>(file);
        } catch (const engine::AssetError& e) {
            // An empty result means the file was accepted. Exceptions of other types are not
            // caught and fail the test.
            return e.what();
        }
        return "";
    }
    std::filesystem::path file;
};

TEST_F(AdSettingsTest, BrokenSettingsAreRefusedNamingTheField) {
    EXPECT_THAT(
        ErrorOf<AdsManagerSettings>(R"({"interstitialAdUnitIDs": [], "rewardedAdUnitIDs": ["r"]})"),
        HasSubstr("interstitialAdUnitIDs: needs at least one ad unit"));
    // The second entry is valid, so the message has to point at the broken one by its index.
    EXPECT_THAT(ErrorOf<AdsManagerSettings>(
                    R"({"interstitialAdUnitIDs": ["i"], "rewardedAdUnitIDs": ["", "r"]})"),
                HasSubstr("rewardedAdUnitIDs[0]: an ad unit may not be empty"));
    EXPECT_THAT(
        ErrorOf<AdsManagerSettings>(
            R"({"interstitialAdUnitIDs": ["i"], "rewardedAdUnitIDs": ["r"], "interval": -1})"),
        HasSubstr("interval"));
    EXPECT_THAT(ErrorOf<HouseAdSettings>(R"({"loadFailureRate": 1.5})"),
                HasSubstr("loadFailureRate"));
    EXPECT_THAT(ErrorOf<HouseAdSettings>(R"({"rewardedSeconds": -2})"),
                HasSubstr("rewardedSeconds"));
    EXPECT_EQ(ErrorOf<HouseAdSettings>("{}"), "") << "every field may be left out";
}

TEST_F(AdSettingsTest, TheShippedAssetsRead) {
    const auto& ads = engine::Resources::Load<AdsManagerSettings>(AdsManager::kAssetName);
    EXPECT_FALSE(ads.interstitialAdUnitIDs.empty());
    EXPECT_FALSE(ads.bannerAdUnitID.empty());
    EXPECT_EQ(engine::Resources::Load<AttributionParams>(AttributionParams::kAssetName).AppToken(),
              "ddandtoken01");
    // Compared as floats: the double 0.1 is a slightly different number and would not match.
    EXPECT_EQ(engine::Resources::Load<HouseAdSettings>(HouseAdSettings::kAssetName).loadFailureRate,
              0.1f);
    const auto& network =
        engine::Resources::Load<AdNetworkSettingsAsset>(AdNetworkSettingsAsset::kAssetName);
    EXPECT_EQ(network.AppId(), "house-app");
    EXPECT_EQ(network.RewardedSlotId(), "house-rewarded-slot");
    AdNetworkSettingsAsset none;
    // A missing record gives an empty optional, which callers can tell apart from an empty string.
    EXPECT_EQ(none.BannerSlotId(), std::nullopt) << "nothing without the Android record";
}

}  // namespace
}  // namespace Ads::testing
