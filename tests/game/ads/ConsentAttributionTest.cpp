/*
 * Drives the consent step, the attribution start and the local event log through their outcomes
 * and reads the results from recorders or from a file on disk. In the first fixture, GDPR settles
 * the user's answer, then AttributionSDKProvider sends the partner sharing and starts the SDK with
 * that answer, so the consent step has to run before the start. Work is asynchronous and moves on
 * with Step, while counts of shown ads live in PlayerPrefs. The second fixture needs no scene: it
 * writes JSON lines into a temporary folder and parses them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/World.h"
#include "game/ads/EventLogAttribution.h"
#include "game/ads/GDPR.h"
#include "tests/game/ads/AdsFixture.h"

namespace Ads::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

class ConsentAttributionTest : public AdsFixture {
  protected:
    // Makes a new object with a new component on each call, so a test keeps the reference instead
    // of calling it again for the same step.
    GDPR& Consent() { return engine::GameObject::Create("Boot").AddComponent<GDPR>(); }
    // The consent step and the attribution start, as the boot runs them.
    void Boot() {
        GDPR& gdpr = Consent();
        gdpr.InitAsync({}).Forget();
        // The consent task is not awaited, so these frames let it finish; the start below passes
        // on whatever answer stands by then.
        Step(2);
        AttributionSDKProvider::Init({}).Forget();
        Step(2);
    }
    // Sends the events in one go, without a frame between them; the running count is kept in
    // PlayerPrefs and carries over from one call to the next.
    void Interstitials(int count) {
        for (int i = 0; i < count; ++i)
            AttributionSDKProvider::InterstitialEvent({});
    }
};

TEST_F(ConsentAttributionTest, TheConsentStepWaitsForTheSdksFormAndEndsCompleteOnceItIsUp) {
    // The form is up before the step begins, so the step has to find it open and wait for the
    // answer.
    sdk->ShowConsentForm();
    GDPR& gdpr = Consent();
    engine::Task<> step = gdpr.InitAsync({});
    Step(120);
    EXPECT_FALSE(step.IsCompleted());
    EXPECT_FALSE(gdpr.IsComplete());
    EXPECT_TRUE(GDPR::IsConsentFormShowing());
    EXPECT_EQ(GDPR::Consent(), ConsentOutcome::NotGiven);
    sdk->Answer(true);
    Step();
    EXPECT_TRUE(gdpr.IsComplete());
    EXPECT_FALSE(GDPR::IsConsentFormShowing());
    EXPECT_EQ(GDPR::Consent(), ConsentOutcome::Granted);

    engine::CancellationTokenSource boot;
    // With an SDK that never comes up, the second step has no way to complete and can end only
    // through its token.
    Install(TestUnits(), {.neverInitialize = true});
    GDPR& silent = Consent();
    engine::Task<> cancelled = silent.InitAsync(boot.Token());
    Step(30);
    boot.Cancel();
    // Read right after Cancel with no frame between, so the cancellation has to end the waiting
    // task at once.
    EXPECT_EQ(cancelled.Status(), engine::TaskStatus::Canceled);
    EXPECT_FALSE(silent.IsComplete());
}

TEST_F(ConsentAttributionTest, TheUsersRegionDecidesThePartnerSharingSentBeforeTheStart) {
    struct Case {
        ConsentGeography geography;
        bool target;
        // Compared as a whole map, so an extra option fails the case just as a missing one does.
        std::map<std::string, std::string> options;
    };
    // An unknown region is handled like one outside the consent area: not a target, "eea" at "0"
    // and no ad options at all.
    const Case cases[] = {
        {ConsentGeography::Gdpr,
         true,
         {{"eea", "1"}, {"ad_personalization", "0"}, {"ad_user_data", "0"}}},
        {ConsentGeography::Other, false, {{"eea", "0"}}},
        {ConsentGeography::Unknown, false, {{"eea", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.geography));
        Install(TestUnits(), {});
        // Has to be set between Install and Boot, because the start builds the sharing options
        // from the region it finds.
        sdk->geography = c.geography;
        EXPECT_FALSE(GDPR::IsGDPRTarget()) << "false until the SDK is up";
        Boot();
        EXPECT_EQ(GDPR::IsGDPRTarget(), c.target);
        ASSERT_TRUE(attribution->sharing);
        EXPECT_FALSE(attribution->sharing->enabled) << "no overall on/off value";
        // Checked before the subscript below, which on a standard map would add a missing key by
        // itself.
        EXPECT_EQ(attribution->sharing->granularOptions.size(), 1u);
        EXPECT_EQ(attribution->sharing->granularOptions["google_dma"], c.options);
        EXPECT_EQ(attribution->calls.front(), "sharing") << "before the start";
    }
}

TEST_F(ConsentAttributionTest, TheStartConfiguresTheSdkOnceAndIsUpAFrameLater) {
    // Gives the SDK its answer ahead of the consent step, so the start below has Declined to pass
    // on and not NotGiven.
    sdk->userConsent = false;
    GDPR& gdpr = Consent();
    gdpr.InitAsync({}).Forget();
    Step();
    // The task runs up to its first wait inside this call: the config is already recorded below
    // without a Step, while the service counts as up only a frame later.
    engine::Task<> init = AttributionSDKProvider::Init({});
    EXPECT_FALSE(AttributionSDKProvider::IsInitialized());
    ASSERT_TRUE(attribution->config);
    EXPECT_EQ(attribution->config->appToken, "ddandtoken01");
    EXPECT_EQ(AttributionSDKProvider::AppToken(), "ddandtoken01");
    EXPECT_EQ(attribution->config->environment, "production");
    EXPECT_EQ(attribution->config->logLevel, "warn");
    EXPECT_EQ(attribution->config->externalDeviceId, engine::Device::UniqueIdentifier());
    EXPECT_TRUE(attribution->config->sendInBackground);
    EXPECT_EQ(attribution->consent, ConsentOutcome::Declined);
    ASSERT_NE(AttributionSDKProvider::SdkObject(), nullptr);
    EXPECT_TRUE(AttributionSDKProvider::SdkObject()->gameObject().SurvivesSceneLoad());

    // Falls between the SDK's start and the service being up. It has to leave no trace in the
    // calls, so it may not be queued and sent later either.
    AttributionSDKProvider::LogEvent("early");
    Step();
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_TRUE(AttributionSDKProvider::IsInitialized());
    AttributionSDKProvider::LogEvent("later");
    AttributionSDKProvider::Init({}).Forget();
    EXPECT_THAT(attribution->calls, ElementsAre("sharing", "start declined", "event later"))
        << "events before the start are dropped; a second start does nothing";
}

TEST_F(ConsentAttributionTest, ACancelledStartLeavesTheServiceDown) {
    engine::CancellationTokenSource boot;
    engine::Task<> init = AttributionSDKProvider::Init(boot.Token());
    boot.Cancel();
    EXPECT_EQ(init.Status(), engine::TaskStatus::Canceled);
    // Gives a start that missed the cancellation enough frames to come up, which takes one frame
    // in an uncancelled start.
    Step(3);
    EXPECT_FALSE(AttributionSDKProvider::IsInitialized());
}

TEST_F(ConsentAttributionTest, TheTenthInterstitialSendsTheFirstTokenAndNothingElseDoes) {
    Boot();
    struct Point {
        int shown;
        std::size_t events;
    };
    int shown = 0;
    // The totals are cumulative, so the rounds send 9, 1, 9, 1 and 15 events. The tenth sends the
    // token; the twentieth and thirtieth send nothing, yet the stored count goes on rising.
    for (const Point& s : {Point{9, 0}, Point{10, 1}, Point{19, 1}, Point{20, 1}, Point{35, 1}}) {
        Interstitials(s.shown - shown);
        shown = s.shown;
        SCOPED_TRACE(shown);
        EXPECT_EQ(attribution->events.size(), s.events);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(AttributionSDKProvider::kInterstitialEventKey),
                  shown);
    }
    EXPECT_THAT(attribution->events, ElementsAre(AttributionTokens::TokenInterstitials[0]));

    // The rewards count on their own.
    for (int i = 0; i < 10; ++i)
        AttributionSDKProvider::RewardEvent({});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AttributionSDKProvider::kRewardEventKey), 10);
    EXPECT_EQ(attribution->events.back(), AttributionTokens::TokenRewards[0]);

    // A longer list goes on: token k at the 10k-th.
    engine::PlayerPrefs::SetInt("Custom", 0);
    // With two tokens the 10th call sends "a" and the 20th "b"; the 30th is past the end of the
    // list and sends nothing. Together with the interstitial and the reward above that makes four
    // events.
    for (int i = 0; i < 30; ++i)
        AttributionSDKProvider::TryPushCampaignEvent("Custom", {"a", "b"});
    EXPECT_EQ(attribution->events.size(), 4u);
    EXPECT_EQ(attribution->events[2], "a");
    EXPECT_EQ(attribution->events[3], "b");
}

TEST_F(ConsentAttributionTest, ADamagedCountStartsAgainAndACountAtTheLimitStaysThere) {
    Boot();
    engine::LogCapture log;
    // A negative count is taken as zero, so one event leaves 1 and not -6, and the warning names
    // the key.
    engine::PlayerPrefs::SetInt(AttributionSDKProvider::kInterstitialEventKey, -7);
    Interstitials(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AttributionSDKProvider::kInterstitialEventKey), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "InterstitialEventKey"));
    // The largest 32-bit int: adding one would overflow, so the count stays where it is and the
    // call sends no token.
    engine::PlayerPrefs::SetInt(AttributionSDKProvider::kRewardEventKey, 2147483647);
    AttributionSDKProvider::RewardEvent({});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AttributionSDKProvider::kRewardEventKey), 2147483647);
    EXPECT_THAT(attribution->events, IsEmpty());
}

TEST_F(ConsentAttributionTest, TheFormShownAgainSendsTheNewAnswerToTheAttributionSdk) {
    sdk->userConsent = true;
    Boot();
    ASSERT_EQ(attribution->consent, ConsentOutcome::Granted);
    // Opens the form although an answer is already there. The new answer reaches the attribution
    // SDK inside Answer, without a frame in between.
    GDPR::ShowDynamic();
    EXPECT_TRUE(GDPR::IsConsentFormShowing());
    sdk->Answer(false);
    EXPECT_EQ(attribution->consent, ConsentOutcome::Declined);
    EXPECT_EQ(attribution->calls.back(), "consent declined");
}

class EventLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs that share the temporary folder apart.
        dir = fs::temp_directory_path() /
              ("deepdrop_events_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since old lines would be counted with the
        // new ones.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads the file afresh on each call. A missing file gives an empty list, and a line that is
    // not valid JSON throws and fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / EventLogAttribution::kFileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Filled by position: app token, environment, log level, external device id, send in
    // background. A new field in the middle of the struct would shift these values.
    static AttributionConfig Config() { return {"app", "production", "warn", "device", true}; }
    fs::path dir;
};

TEST_F(EventLogTest, EventsAreWrittenOnlyWithConsentAndNotBeforeTheStart) {
    // One event comes before the start and one after it without consent. Neither may even create
    // the file, so its absence is checked and not its size.
    for (ConsentOutcome consent : {ConsentOutcome::NotGiven, ConsentOutcome::Declined}) {
        EventLogAttribution log(dir / EventLogAttribution::kFileName);
        log.TrackEvent(AttributionTokens::TokenLevelStart);
        log.Start(Config(), consent);
        log.TrackEvent(AttributionTokens::TokenLevelStart);
        EXPECT_FALSE(fs::exists(dir / EventLogAttribution::kFileName)) << ToString(consent);
    }
    EventLogAttribution log(dir / EventLogAttribution::kFileName);
    log.TrackEvent("before");
    // Set before the start and kept: the sharing shows up in the lines written later.
    log.TrackThirdPartySharing(AttributionSDKProvider::SharingFor(true));
    log.Start(Config(), ConsentOutcome::Granted);
    log.TrackEvent(AttributionTokens::TokenLevelStart);
    log.TrackEvent(AttributionTokens::TokenLevelComplete);
    // Withdrawing consent takes effect for the next event. Of the four events sent to this log,
    // the one before the start and this last one are dropped, which leaves two lines.
    log.SetConsent(ConsentOutcome::Declined);
    log.TrackEvent(AttributionTokens::TokenLevelStart);
    // The log is still open here, so each line has to reach the file when its event is tracked and
    // not when the log is destroyed.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], AttributionTokens::TokenLevelStart);
    EXPECT_EQ(lines[0]["name"], "level_start");
    EXPECT_EQ(lines[1]["name"], "level_complete");
    EXPECT_EQ(lines[0]["appToken"], "app");
    EXPECT_EQ(lines[0]["externalDeviceId"], "device");
    EXPECT_EQ(lines[0]["partnerSharing"]["google_dma"]["eea"], "1");
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(log.Written(), 2);
}

TEST_F(EventLogTest, AFileThatCannotBeWrittenIsSaidOnceAndTheGameGoesOn) {
    engine::LogCapture capture;
    // The parent folders do not exist and the log does not create them, so both events fail to be
    // written, with one warning between them.
    EventLogAttribution log(dir / "missing" / "folder" / EventLogAttribution::kFileName);
    log.Start(Config(), ConsentOutcome::Granted);
    log.TrackEvent("a");
    log.TrackEvent("b");
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "missing/folder/events.jsonl"));
    // Counts lines that reached the file, not events that were asked for.
    EXPECT_EQ(log.Written(), 0);
}

}  // namespace
}  // namespace Ads::testing
