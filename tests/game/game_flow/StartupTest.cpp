/*
 * Boots the real boot scene and follows the start of the game: the wait for the activity, the
 * consent and ad SDK step, the attribution start, the launch marker, the splash, then the change
 * to the game scene, which here just notes its build. SDKs, templates and an existing marker have
 * to be in place before Boot. StepUntil then walks frame by frame to each milestone and returns -1
 * at its limit, which the ASSERT_GE against 0 turns into a failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AttributionSDKProvider.h"
#include "game/ads/FaultInjectingAdNetwork.h"
#include "game/game_flow/Startup.h"
#include "tests/game/game_flow/SceneFlowFixture.h"

namespace Main::Scripts::System::Testing {
namespace {

class StartupTest : public SceneFlowFixture {
  protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        engine::SceneRegistry::Register("Boot", Scenes::BuildBootScene);
        AddScene(kBlockSceneName);
    }
    void TearDown() override {
        // The activity flag and both installed SDKs are static state that outlives the fixture;
        // left in place they would reach the next test's boot.
        engine::Device::SetActivityExists(false);
        Ads::AdsManager::Install(nullptr);
        Ads::AttributionSDKProvider::Install(nullptr);
        SceneFlowFixture::TearDown();
    }
    // The ad SDK of the next boot, and the attribution SDK's recorder.
    Ads::FaultInjectingAdNetwork& Network(Ads::FaultInjectingAdNetwork::Faults faults) {
        auto network = std::make_unique<Ads::FaultInjectingAdNetwork>(faults);
        // Taken before the move: AdsManager owns the network from here on, but the object stays
        // where it is, so the reference holds while the network is installed. The same goes for
        // `attribution` below. Call this before Boot.
        auto& sdk = *network;
        Ads::AdsManager::Install(std::move(network));
        auto recorder = std::make_unique<Ads::RecordingAttribution>();
        attribution = recorder.get();
        Ads::AttributionSDKProvider::Install(std::move(recorder));
        return sdk;
    }
    static bool Marked() { return engine::PlayerPrefs::HasKey(Startup::kFirstFlagKey); }
    Ads::RecordingAttribution* attribution = nullptr;
    static std::string Label() {
        engine::GameObject* label = engine::World::Find("InitMessage");
        return label ? label->GetComponent<engine::UiText>()->Text() : "(none)";
    }
    // Looks for a changer without making one. SceneChanger::Instance() would create it from the
    // template and spoil the checks that there is none yet.
    static SceneChanger* Changer() { return engine::World::FindObjectOfType<SceneChanger>(true); }
    double Now() const { return engine::Time::TimeSinceStart(); }
};

TEST_F(StartupTest, WaitsForTheActivityThenMarksTheLaunchKeepsTheSplashAndLoadsTheGame) {
    engine::Device::SetActivityExists(false);
    engine().Boot("Boot");
    Step(30);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Startup::kFirstFlagKey)) << "before the activity";
    EXPECT_EQ(Changer(), nullptr);

    engine::Device::SetActivityExists(true);
    ASSERT_GE(StepUntil([] { return engine::PlayerPrefs::HasKey(Startup::kFirstFlagKey); }, 10), 0);
    // The splash is timed from the frame in which the marker is seen. The change must come more
    // than kSplashSeconds later, but by less than 0.05 s, three frames at 60 a second.
    const double splashStart = Now();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Startup::kFirstFlagKey), 1);
    EXPECT_EQ(Label(), "Analytics") << "the attribution start takes a frame";
    Step();
    EXPECT_EQ(Label(), "Scene");

    ASSERT_GE(StepUntil([] { return Changer() && Changer()->IsChanging(); }, 200), 0);
    EXPECT_GT(Now() - splashStart, Startup::kSplashSeconds);
    EXPECT_LT(Now() - splashStart, Startup::kSplashSeconds + 0.05);
    EXPECT_TRUE(builds.empty());

    ASSERT_GE(StepUntil([this] { return !builds.empty(); }, 200), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kBlockSceneName);
    EXPECT_EQ(Changer()->PrevSceneName(), "Boot");
    Step(120);
    EXPECT_FALSE(Changer()->IsChanging());
    EXPECT_EQ(builds.size(), 1u);
}

TEST_F(StartupTest, TheSplashLastsASecondOfGameTimeEvenInLongFrames) {
    engine::Device::SetActivityExists(true);
    engine().Boot("Boot");
    // Frames of 0.3 s. The boot starts in the first frame, at 0.3 s; the change may start
    // only in the frame that is more than 1 s past that, the fifth (1.5 s).
    Step(4, 0.3);
    // The clock is at 1.2 s, just 0.9 s past the start, so the changer has not even been made; the
    // next frame is 1.2 s past it.
    EXPECT_EQ(Changer(), nullptr);
    Step(1, 0.3);
    ASSERT_NE(Changer(), nullptr);
    EXPECT_TRUE(Changer()->IsChanging());
}

TEST_F(StartupTest, KeepsAnExistingFirstLaunchMarker) {
    // The boot writes 1 when it sets the marker itself, so with 7 stored an overwrite would show.
    engine::PlayerPrefs::SetInt(Startup::kFirstFlagKey, 7);
    engine::Device::SetActivityExists(true);
    engine().Boot("Boot");
    Step(200);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Startup::kFirstFlagKey), 7);
    EXPECT_EQ(builds.size(), 1u);
}

TEST_F(StartupTest, WithoutTheChangerTemplateTheGameStaysOnTheBootScene) {
    engine::TemplateRegistry::Clear();
    engine::LogCapture log;
    engine::Device::SetActivityExists(true);
    engine().Boot("Boot");
    Step(300);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "SceneChanger template is missing from the resources"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Boot");
    EXPECT_TRUE(builds.empty());
}

TEST_F(StartupTest, ConsentThenTheAdLoadsThenAttributionWithTheAnswer) {
    auto& sdk = Network({});
    sdk.ShowConsentForm();
    engine::Device::SetActivityExists(true);
    engine().Boot("Boot");
    // Five seconds with the form open: the launch stays unmarked and no interstitial is loaded
    // until Answer is called.
    Step(300);
    EXPECT_EQ(Label(), "Consent");
    EXPECT_FALSE(Marked()) << "the player may take the time to read";
    EXPECT_EQ(sdk.Count("LoadInterstitial"), 0);
    sdk.Answer(true);
    ASSERT_GE(StepUntil(Marked, 10), 0);
    EXPECT_EQ(sdk.Count("LoadInterstitial"), 1) << "every unit loads once the SDK is up";
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 1);
    EXPECT_EQ(sdk.Count("CreateBanner"), 1);
    // ElementsAre checks the order as well: the sharing call has to come before the start.
    EXPECT_THAT(attribution->calls, ::testing::ElementsAre("sharing", "start granted"));
    ASSERT_GE(StepUntil([this] { return !builds.empty(); }, 300), 0);
}

TEST_F(StartupTest, ASilentAdSdkHoldsTheBootFiveSecondsAtMost) {
    Network({.neverInitialize = true});
    engine::LogCapture log;
    engine::Device::SetActivityExists(true);
    engine().Boot("Boot");
    const double start = engine::Time::UnscaledTime();
    ASSERT_GE(StepUntil(Marked, 600), 0);
    EXPECT_NEAR(engine::Time::UnscaledTime() - start, Startup::kSilentSdkSeconds, 0.1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "the ad SDK has not started"));
    EXPECT_THAT(attribution->calls, ::testing::ElementsAre("sharing", "start not given"));
    ASSERT_GE(StepUntil([this] { return !builds.empty(); }, 300), 0) << "the game comes up";
}

TEST_F(StartupTest, AFailingConsentStepIsSaidAndTheGameStillComesUp) {
    Network({.startThrows = true});
    engine::LogCapture log;
    engine::Device::SetActivityExists(true);
    engine().Boot("Boot");
    // The exception thrown by the start must end in the log and not stop the boot, which goes on
    // to attribution and the game scene.
    ASSERT_GE(StepUntil([this] { return !builds.empty(); }, 300), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "the consent step failed: the ad SDK refused to start"));
    EXPECT_TRUE(Ads::AttributionSDKProvider::IsInitialized());
}

}  // namespace
}  // namespace Main::Scripts::System::Testing
