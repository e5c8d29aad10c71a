// The ads, the consent dialog and the game's events in the real game: the real boot
// scene and "BlockScene" on the house network, answered through the scripted finger by
// the play tool's player (PlayAds), as "deepdrop play" does. The goal's break is called
// as its owner will call it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/PlayAds.h"
#include "engine/camera/Screen.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AttributionSDKProvider.h"
#include "game/ads/EventLogAttribution.h"
#include "game/ads/HouseAdNetwork.h"
#include "game/ads/InterstitialTimer.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/SceneFixture.h"

namespace Scenes::testing {
namespace {

namespace fs = std::filesystem;
using Main::Scripts::System::SceneChanger;
using Main::Scripts::System::SceneProgressManager;

// Each test calls Launch, plays until OnReadyScreen holds, and then calls StartPlaying; the
// helpers after that use Flow() unchecked, so they need the game scene to be up. Time passes only
// through Step, so the limits are in game seconds, not real ones.
class AdsCycleTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        dir = fs::temp_directory_path() /
              ("deepdrop_ads_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The ads, attribution and timer are static and would outlive the test, so they are taken
        // down here. The preference store goes after the scenes, so that objects being destroyed
        // still find this test's store.
        engine::Device::SetActivityExists(false);
        Ads::AdsManager::Install(nullptr);
        Ads::AttributionSDKProvider::Install(nullptr);
        Ads::InterstitialTimer::SetMain(nullptr);
        SceneFixture::TearDown();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::TemplateRegistry::Clear();
        fs::remove_all(dir);
    }

    // A start of the game with what an earlier run saved, answering the consent dialog
    // (if it comes) with `consent`.
    void Launch(engine::PreferenceMap saved, bool consent) {
        Restart();
        engine::PlayerPrefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>(saved));
        engine::Screen::SetSize(720, 1280);
        engine::Device::SetActivityExists(true);
        engine::TemplateRegistry::Clear();
        // A test may launch twice, so the registry is emptied before the scenes are registered
        // again.
        engine::SceneRegistry::Clear();
        RegisterGameScenes();
        Ads::HouseAdSettings house;
        // No ad fails to load by chance, so the tests can count on one being there.
        house.loadFailureRate = 0;
        Ads::AdsManager::Install(std::make_unique<Ads::HouseAdNetwork>(house));
        Ads::AttributionSDKProvider::Install(
            std::make_unique<Ads::EventLogAttribution>(EventsFile()));
        Ads::InterstitialTimer::SetMain(nullptr);
        player = std::make_unique<app::PlayAds>(consent);
        dialogSeen = 0;
        engine().Boot(kBootScene);
        Finger();
    }
    // Saves first, so that the values include what the game has set but not yet saved. The cast is
    // to a reference and throws if the store is not the one Launch installed. Returns a copy,
    // which survives the next Launch replacing the store.
    engine::PreferenceMap Saved() {
        engine::PlayerPrefs::Save();
        return dynamic_cast<engine::MemoryPreferenceStore&>(engine::PlayerPrefs::Store())
            .SavedValues();
    }
    fs::path EventsFile() const { return dir / Ads::EventLogAttribution::kFileName; }
    // Each line of the file is one JSON object. A missing file gives an empty list, so a test that
    // needs the file to be absent has to ask for that itself.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        std::ifstream in(EventsFile());
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }

    static Ads::HouseAdScreen* House() {
        return engine::World::FindObjectOfType<Ads::HouseAdScreen>(true);
    }
    static SceneProgressManager* Flow() {
        return engine::World::FindObjectOfType<SceneProgressManager>(true);
    }
    static bool Shown(const char* name) {
        engine::GameObject* object = engine::World::Find(name);
        return object && object->ActiveInHierarchy();
    }
    // The panel alone is not enough: it can be up while the scene change is still running, and the
    // first touch is meant to come after it.
    static bool OnReadyScreen() {
        SceneChanger* changer = SceneChanger::Instance();
        return Flow() && Shown("GameStartPanel") && changer && !changer->IsChanging();
    }

    // Runs frames with the player of the play tool acting before each, as the play
    // command does, until `condition` holds; false after `seconds`.
    template <class Condition>
    bool PlayUntil(Condition condition, double seconds) {
        // Counts frames at 60 to the second, so a limit of 20 s is 1200 steps.
        for (int i = 0; i < seconds * 60; ++i) {
            if (condition())
                return true;
            // The player acts before the step, so that its touch is seen in that same frame.
            player->Act(engine::Time::FrameCount(), Finger());
            Step();
            // Counts the moment the dialog appears, not the frames it stays up: dialogUp still
            // holds the previous frame's state here.
            if (House() && House()->IsConsentShowing() && !dialogUp)
                ++dialogSeen;
            dialogUp = House() && House()->IsConsentShowing();
        }
        // The loop tests before each step, so the last step's result is looked at here.
        return condition();
    }
    // Touches the middle of the screen for two frames. A failed ASSERT in this helper, as in
    // CompleteTheLevel, leaves only the helper; the test itself goes on with the failure recorded.
    void StartPlaying() {
        Finger().Press(engine::Vec2{360, 640});
        Step(2);
        Finger().Release();
        ASSERT_TRUE(PlayUntil([] { return !Shown("GameStartPanel"); }, 2)) << "the first touch";
    }
    // Calls the goal's break and the star directly, so completing a level does not depend on where
    // the ball goes.
    void CompleteTheLevel() {
        Flow()->GoalBreak();
        Flow()->GetStar();
        ASSERT_TRUE(PlayUntil([] { return Shown("GameCompletePanel"); }, 3));
    }

    fs::path dir;
    std::unique_ptr<app::PlayAds> player;
    int dialogSeen = 0;
    bool dialogUp = false;
};

TEST_F(AdsCycleTest, AFreshDataFolderAsksOnceAndADeclineWritesNoEvents) {
    Launch({}, false);
    ASSERT_TRUE(PlayUntil(OnReadyScreen, 20)) << "the boot reaches the game";
    EXPECT_EQ(dialogSeen, 1);
    EXPECT_EQ(player->ConsentAnswers(), 1);
    StartPlaying();
    CompleteTheLevel();
    EXPECT_FALSE(fs::exists(EventsFile()));

    // The next start keeps the answer: no dialog, and still nothing written.
    Launch(Saved(), true);
    ASSERT_TRUE(PlayUntil(OnReadyScreen, 20));
    // This launch's player would accept if it were asked, so the missing dialog and event file can
    // only come from the stored decline.
    EXPECT_EQ(dialogSeen, 0);
    StartPlaying();
    CompleteTheLevel();
    EXPECT_FALSE(fs::exists(EventsFile()));
}

TEST_F(AdsCycleTest, AnAcceptedConsentWritesTheLevelsStartAndCompletion) {
    Launch({}, true);
    ASSERT_TRUE(PlayUntil(OnReadyScreen, 20));
    EXPECT_THAT(EventNames(), ::testing::IsEmpty()) << "nothing before play";
    StartPlaying();
    EXPECT_THAT(EventNames(), ::testing::ElementsAre("level_start"));
    CompleteTheLevel();
    EXPECT_THAT(EventNames(), ::testing::ElementsAre("level_start", "level_complete"));
}

TEST_F(AdsCycleTest, AnInterstitialComesWhenTheCountdownEndsPausesTheGameAndIsClosedByTheFinger) {
    // A level without a ceiling that the ball does not finish alone in the time.
    Launch({{SceneProgressManager::kCurrentLevelKey, 2}}, false);
    ASSERT_TRUE(PlayUntil(OnReadyScreen, 20));
    Ads::InterstitialTimer* timer = Ads::InterstitialTimer::Main();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->IsActive()) << "not on the ready screen";
    // Shortened before play starts; the wait below allows 21 s for these 20.
    timer->SetTimeSpan(20);
    StartPlaying();
    EXPECT_TRUE(timer->IsActive());
    ASSERT_TRUE(PlayUntil([] { return House()->IsAdShowing(); }, 21));
    // Had the level ended by itself, the ad could not be put down to the countdown during play.
    ASSERT_FALSE(Flow()->IsGoalBreak() || Flow()->IsGameOver()) << "still playing";
    EXPECT_EQ(House()->AdShowingFormat(), Ads::AdFormat::Interstitial);
    // The time scale is checked one frame after the ad appears, and again one frame after it has
    // closed.
    Step();
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the game stands still under the ad";
    ASSERT_TRUE(PlayUntil([] { return !House()->IsAdShowing(); }, 7)) << "closed by the finger";
    EXPECT_EQ(player->AdsClosed(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Ads::AttributionSDKProvider::kInterstitialEventKey), 1);
    EXPECT_LT(timer->Elapsed(), 1) << "the countdown starts again";
    Step();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(AdsCycleTest, TheRewardButtonOfTheCompleteScreenPaysCoinsThatAreSaved) {
    Launch({}, false);
    ASSERT_TRUE(PlayUntil(OnReadyScreen, 20));
    StartPlaying();
    CompleteTheLevel();
    const std::string key = Flow()->coinSweeper.Get()->SaveKey();
    // Read after the level is complete, so the difference measured later is the reward alone.
    const int before = Flow()->coinSweeper.Get()->BeginValue();
    ASSERT_TRUE(Shown("RewardButton"));
    ASSERT_TRUE(PlayUntil([] { return House()->IsAdShowing(); }, 2)) << "pressed by the finger";
    EXPECT_EQ(House()->AdShowingFormat(), Ads::AdFormat::Rewarded);
    ASSERT_TRUE(PlayUntil([] { return !House()->IsAdShowing(); }, 12)) << "watched and closed";
    EXPECT_FALSE(Shown("RewardButton")) << "one reward per level";
    EXPECT_EQ(Flow()->coinSweeper.Get()->BeginValue(), before + 50);
    // Reads the store without going through Saved(), whose own Save would hide a game that forgot
    // to save the coins.
    const engine::PreferenceMap saved =
        dynamic_cast<engine::MemoryPreferenceStore&>(engine::PlayerPrefs::Store()).SavedValues();
    // at() throws if the key was never saved, and get throws if the value is not a 32-bit integer.
    EXPECT_EQ(std::get<std::int32_t>(saved.at(key)), before + 50) << "saved at once";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Ads::AttributionSDKProvider::kRewardEventKey), 1);
}

}  // namespace
}  // namespace Scenes::testing
