// The rewards as the scenes build them: the game's templates, effects, counters and
// hearts, driven through the managers the block field and the ball call.

#include <gmock/gmock.h>

#include "engine/camera/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/UiElements.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/InputManager.h"
#include "game/camera/CameraManager.h"
#include "game/kit/IntPrefService.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/GemManager.h"
#include "game/rewards/StarManager.h"
#include "game/rewards/WorldTextManager.h"
#include "game/scenes/CounterUi.h"
#include "game/scenes/HeartsDisplay.h"
#include "game/scenes/RewardTemplates.h"
#include "game/scenes/SceneBasics.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Player {
namespace {

using Scripts::Services::IntPrefService;

// Assembles the reward world with the same builders the scenes use, so these tests cover the
// wiring between managers, effects, counters and saved values rather than single classes.
class RewardSceneTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The registered builder is empty and SetUp adds everything by hand. Loading BlockScene
        // again therefore creates nothing, and whatever is found after a reload must have survived
        // from before.
        engine::SceneRegistry::Register("BlockScene", [] {});
        engine().Boot("BlockScene");
        using VelmoraKit::Common::AddManager;
        Scenes::AddSceneBasics();
        AddManager<Services::AudioManager>();
        AddManager<InputManager>();  // the coins and the star are collected by touch
        // What a hit of the hearts reaches below them: the camera and the field.
        AddManager<CameraSystems::CameraManager>();
        AddManager<BlockSystem::BlockManager>();
        AddMainCamera({0, -2, -10}, 6);
        ball_ = &Place("Ball", {0, -4.5f, 0});
        // The manager gets the ball object but no gem counter through Init, which is why its rank
        // stays 1 while the gem power rises.
        AddManager<BallManager>().SetBallObject(ball_);
        // The effects come first because the counters are built around their particle systems.
        effects_ = Scenes::BuildRewardWorld();
        counters_ = Scenes::BuildCounters(engine::CreateCanvas("HUD"),
                                          {effects_.coins, effects_.stars, effects_.gems});
        // A braced list needs one element type, so the star and gem pointers are cast to the base
        // to match the coin's. Every counter runs Init before its saved value is loaded.
        for (ItemSweeper* counter : {static_cast<ItemSweeper*>(counters_.star), counters_.coin,
                                     static_cast<ItemSweeper*>(counters_.gem)})
            counter->Init();
        counters_.coin->SaveInitAndLoad("Ball_CoinCount");
        counters_.star->SaveInitAndLoad("General_StarCount");
        counters_.gem->SaveInitAndLoad("General_GemCount");
        Scenes::BuildHeartsDisplay();
    }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when a product such
    // as 1.4 x 60 falls just below 84.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    // As a member it exists before SetUp runs, so the loads there already read the in-memory
    // store.
    engine::ScopedMemoryPlayerPrefs prefs_;
    engine::GameObject* ball_ = nullptr;
    Scenes::RewardEffects effects_;
    Scenes::RewardCounters counters_;
};

TEST_F(RewardSceneTest, BrokenBlocksFillTheCountersWhichSaveUnderTheirKeys) {
    GemManager::Instance()->PlayEffect({-1, -6, 0}, 111);
    CoinManager::Instance()->PlayCoinEffect({1, -6, 0}, 10);
    // Long enough for the particles to reach their counters; nothing is counted until they arrive.
    StepSeconds(3);
    EXPECT_EQ(counters_.coin->BeginValue(), 10);
    EXPECT_EQ(counters_.gem->CurrentPower(), 2) << "111 gems pass the 110 needed at power 1";
    EXPECT_EQ(BallManager::Instance()->CurrentRank(), 1) << "the manager was given no gauge";

    StarManager::Instance()->EmitStar({0, -6, 0});
    StarManager::Instance()->GetStars();
    StepSeconds(2);
    EXPECT_EQ(counters_.star->BeginValue(), 1);

    // Pausing the application is what writes the counters out, so the loads below would find only
    // defaults without it.
    engine().SetApplicationPaused(true);
    EXPECT_EQ(IntPrefService::Load("Ball_CoinCount", 0), 10);
    EXPECT_EQ(IntPrefService::Load("General_StarCount", 0), 1);
    EXPECT_EQ(IntPrefService::Load("General_GemCount_Power", 0), 2);
    EXPECT_EQ(IntPrefService::Load("General_GemCount", -1), counters_.gem->BeginValue());
}

TEST_F(RewardSceneTest, TheHeartsHangBesideTheBallAndOneBreaksAtAHit) {
    HpManager& hp = *HpManager::Instance();
    hp.Init(3);
    EXPECT_EQ(hp.transform().Parent(), &ball_->transform());
    EXPECT_EQ(hp.Hearts().size(), 3u);
    // The damage runs as a detached task across frames, so the test steps to see its stages: the
    // last heart breaks first, and later it leaves the list and the display hides.
    hp.DamageAsync(1).Forget();
    Step();
    EXPECT_TRUE(hp.Hearts()[2]->IsInState("Broken"));
    StepSeconds(6);
    EXPECT_EQ(hp.Hearts().size(), 2u);
    EXPECT_FALSE(hp.gameObject().ActiveSelf());
}

TEST_F(RewardSceneTest, TheLastHeartTellsTheLevelIsLostWhenTheHitStopEnds) {
    HpManager& hp = *HpManager::Instance();
    bool outOfLife = false;
    // The subscription is made before the damage so the single notification cannot be missed.
    hp.OnOutOfLife().Subscribe([&](const engine::Unit&) { outOfLife = true; }).AddTo(hp);
    hp.Init(1);
    hp.DamageAsync(1).Forget();
    // The two waits bracket the end of the hit stop: silent at frame 84, reported by frame 96.
    StepSeconds(1.4);
    EXPECT_FALSE(outOfLife);
    StepSeconds(0.2);
    EXPECT_TRUE(outOfLife);
}

// A retry reloads the scene in the middle of everything: texts fading, particles in
// flight, a heart breaking under a hit stop, the star held. Nothing may outlive it.
TEST_F(RewardSceneTest, AReloadInTheMiddleOfEverythingLeavesNothingBehind) {
    HpManager::Instance()->Init(3);
    GemManager::Instance()->PlayEffect({-1, -6, 0}, 50);
    CoinManager::Instance()->PlayCoinEffect({1, -6, 0}, 10);
    WorldTextManager::Instance()->ShowMessage(WorldTextType::Damage, "7", 3, {0, -5, -1},
                                              {{0, 4, 0}, 0.5f},
                                              {0.2f, 0.25f, engine::Ease::Linear});
    StarManager::Instance()->EmitStar({0, -6, 0});
    StepSeconds(0.9);  // the first particles arrive and "+n" texts start
    HpManager::Instance()->DamageAsync(1).Forget();
    // One frame lets the damage take hold, so the reload interrupts a heart that is breaking.
    Step();

    engine::SceneManager::LoadSceneAsync("BlockScene");
    StepSeconds(4);
    EXPECT_FALSE(HpManager::IsRegistered());
    EXPECT_FALSE(WorldTextManager::IsRegistered());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "the hit stop died with its scene";
    // Passing true includes inactive objects, so texts resting in the pool must be gone as well.
    EXPECT_TRUE(engine::World::FindObjectsOfType<WorldText>(true).empty());
}

}  // namespace
}  // namespace Scripts::Player
