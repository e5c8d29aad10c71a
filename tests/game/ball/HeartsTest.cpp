/*
 * Steps a headless scene frame by frame to check what a hit costs: hearts, a camera shake, slowed
 * time, and then either an area clear or game over. The fixture wires the managers together and
 * has two of their events write strings to one journal, so a test can check which outcome came and
 * in what order. DamageAsync is started and left running, and its later stages arrive as the tests
 * step frames, so many step lengths are chosen to land just before or just after a stage.
 */
#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/camera/CameraImpulse.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockManager.h"
#include "game/camera/CameraManager.h"
#include "game/kit/PoolManager.h"
#include "game/kit/SceneDirectlyManager.h"
#include "game/time/TimeScaleManager.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Player {
namespace {

using ::testing::ElementsAre;

// A heart that goes from "Idle" to "Broken" on its break trigger.
HpManager::HeartTemplate HeartTemplate() {
    return HpManager::HeartTemplate("Heart", [](engine::GameObject& root) {
        engine::AnimatorController controller;
        controller.name = "Heart";
        controller.parameters = {
            {HpManager::kBreakTrigger, engine::AnimatorParameterType::Trigger}};
        controller.states = {{"Idle", ""}, {"Broken", ""}};
        engine::AnimatorTransition toBroken;
        toBroken.from = "Idle";
        toBroken.to = "Broken";
        // No transition leads back from Broken, so the state can still be read many frames after
        // the trigger fired.
        toBroken.conditions = {{HpManager::kBreakTrigger}};
        controller.transitions = {toBroken};
        root.AddComponent<engine::Animator>().SetController(controller);
    });
}

class HeartsTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Kept apart from SetUp so that a table test can rebuild the same scene after Restart for
        // each case.
        BuildScene();
    }
    // What a hit reaches: the camera's shake, the time scale, the field's clearing and
    // the game flow's game over, each written down.
    void BuildScene() {
        using VelmoraKit::Common::AddManager;
        // The journal belongs to the fixture and survives a Restart, so it is emptied here;
        // otherwise a case would also see the outcomes of the one before.
        journal_.clear();
        engine::CameraImpulses::Reset();
        engine::SceneRegistry::Register("BlockScene", [] {});
        engine().Boot("BlockScene");
        AddManager<VelmoraKit::Common::PoolManager>();
        AddManager<TimeScaleManager>();
        auto& camera = AddManager<CameraSystems::CameraManager>();
        camera.impulseSource =
            &engine::GameObject::Create("Impulse").AddComponent<engine::ImpulseSource>();
        AddManager<BlockSystem::BlockManager>()
            .Events()
            .OnAreaCleared()
            .Subscribe([this](const BlockSystem::AreaCleared& area) {
                journal_.push_back("AreaBreak " + std::to_string(area.offset));
            })
            .AddTo(camera);
        ball_ = &engine::GameObject::Create("Ball");
        ball_->transform().SetPosition({2, -7, 0});
        AddManager<BallManager>().SetBallObject(ball_);

        engine::GameObject& display = engine::GameObject::Create("HpDisplay");
        // Hearts are laid out 60 units apart under this scale, which makes 60 x 0.01 = 0.6 in the
        // ball's space.
        display.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        hp_ = &AddManager<HpManager>(display);
        hp_->heartTemplate = HeartTemplate();
        hp_->uiOffsetPosition = {0, 1, 0};
        hp_->OnOutOfLife()
            .Subscribe([this](const engine::Unit&) { journal_.push_back("GameOver"); })
            .AddTo(camera);
    }
    // Camera shakes started so far.
    static int Shakes() { return engine::CameraImpulses::RunningCount(); }
    std::vector<float> HeartXs() const {
        std::vector<float> xs;
        for (const auto& heart : hp_->Hearts())
            xs.push_back(heart->transform().LocalPosition().x);
        return xs;
    }
    bool Broken(int index) const {
        return hp_->Hearts()[static_cast<std::size_t>(index)]->IsInState("Broken");
    }
    // Turns seconds into frames at 60 a second, whatever the time scale, so a hit stop does not
    // lengthen the wait. Adding 0.5 rounds to the nearest frame: 1.45 s gives 87 even if the
    // product falls slightly short.
    void StepReal(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    engine::GameObject* ball_ = nullptr;
    HpManager* hp_ = nullptr;
    std::vector<std::string> journal_;
};

TEST_F(HeartsTest, InitHangsThreeCentredHeartsUnderTheBall) {
    hp_->Init(3);
    EXPECT_EQ(hp_->CurrentHp(), 3);
    EXPECT_EQ(hp_->transform().Parent(), &ball_->transform());
    EXPECT_EQ(hp_->transform().LocalPosition(), engine::Vec3(0, 1, 0));
    EXPECT_THAT(HeartXs(), ElementsAre(-60, 0, 60));
    EXPECT_EQ(hp_->Hearts()[0]->transform().LocalScale(), engine::Vec3(2, 2, 2));
}

TEST_F(HeartsTest, AHitBreaksTheLastHeartSlowsTimeThenClearsTheAreaAndHides) {
    hp_->Init(3);
    hp_->DamageAsync(1).Forget();
    EXPECT_EQ(hp_->CurrentHp(), 2);
    EXPECT_EQ(Shakes(), 1);
    EXPECT_TRUE(journal_.empty());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.025f);
    // The animator needs a frame to act on the trigger. With 2 points left, index 2 is the heart
    // just lost.
    Step();
    EXPECT_TRUE(Broken(2));
    EXPECT_FALSE(Broken(1));

    // With the frame above, 88 frames are about 1.47 s since the hit; the 6 frames of the next
    // wait reach about 1.57 s, past the stop.
    StepReal(1.45);
    EXPECT_TRUE(journal_.empty()) << "still inside the 1.5 s hit stop";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.025f);
    StepReal(0.1);
    EXPECT_THAT(journal_, ElementsAre("AreaBreak 8"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(hp_->Hearts().size(), 3u) << "the broken heart stays until the display hides";

    // 2.5 s of game time from the hit, of which the hit stop gave only 1.5 x 0.025.
    StepReal(2.3);
    EXPECT_EQ(hp_->Hearts().size(), 3u);
    StepReal(0.3);
    EXPECT_EQ(hp_->Hearts().size(), 2u);
    StepReal(0.6);
    EXPECT_FALSE(hp_->gameObject().ActiveSelf()) << "hidden";
    // The broken heart went back to the pool for reuse instead of being destroyed.
    EXPECT_EQ(VelmoraKit::Common::PoolManager::Instance()
                  ->GetStatus<engine::Animator>(*hp_->heartTemplate)
                  .inactive,
              1);

    // The next hit lays the two remaining hearts out again and breaks the second.
    hp_->DamageAsync(1).Forget();
    EXPECT_TRUE(hp_->gameObject().ActiveSelf());
    EXPECT_EQ(hp_->transform().LocalScale(), engine::Vec3(0.01f, 0.01f, 0.01f));
    EXPECT_THAT(HeartXs(), ElementsAre(-30, 30));
    Step();
    EXPECT_TRUE(Broken(1));
}

TEST_F(HeartsTest, TheVerdictIsTakenWhenTheHitStopEnds) {
    struct Case {
        const char* name;
        int maxHp;
        std::vector<int> hits;  // one frame apart
        std::vector<std::string> outcomes;
    };
    // In the last case the first hit leaves 1 point, but the second takes it a frame later. When
    // the first stop ends the life is already 0, so both hits report game over and no area is
    // cleared.
    const std::vector<Case> cases = {
        {"a hit beyond the life left breaks every heart", 2, {5}, {"GameOver"}},
        {"a damage of 0 breaks nothing but still clears", 3, {0}, {"AreaBreak 8"}},
        {"the second hit lands inside the first's stop", 1, {0, 1}, {"GameOver", "GameOver"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildScene();
        hp_->Init(c.maxHp);
        for (int damage : c.hits) {
            hp_->DamageAsync(damage).Forget();
            EXPECT_GE(Shakes(), 1) << "every hit shakes the camera";
            Step();
        }
        StepReal(2.0);
        EXPECT_EQ(journal_, c.outcomes);
        StepReal(3.0);
        // Life can go below zero, as 2 - 5 = -3 does in the first case, while the heart count
        // stops at 0.
        EXPECT_EQ(static_cast<int>(hp_->Hearts().size()), std::max(0, hp_->CurrentHp()));
    }
}

TEST_F(HeartsTest, BadDamageAndLifeAtTheIntLimitsNeitherWrapNorStall) {
    // Must exist before Init, which logs the first warning checked.
    engine::LogCapture log;
    hp_->Init(INT_MAX);
    EXPECT_EQ(hp_->Hearts().size(), static_cast<std::size_t>(HpManager::kMaxHearts));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "hearts are shown"));

    hp_->DamageAsync(-4).Forget();
    EXPECT_EQ(hp_->CurrentHp(), INT_MAX) << "a negative damage heals nothing";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "damage -4 counts as 0"));
    StepReal(5);

    hp_->DamageAsync(INT_MAX).Forget();
    EXPECT_EQ(hp_->CurrentHp(), 0);
    // Two hits are needed to reach the limit: 0 - INT_MAX is INT_MIN + 1, which still fits, and
    // the second would overflow without the clamp.
    hp_->DamageAsync(INT_MAX).Forget();
    hp_->DamageAsync(INT_MAX).Forget();
    EXPECT_EQ(hp_->CurrentHp(), INT_MIN) << "stops at the limit";
    StepReal(5);
    EXPECT_TRUE(hp_->Hearts().empty());
}

TEST_F(HeartsTest, DestroyingTheDisplayMidSequenceEndsIt) {
    hp_->Init(3);
    hp_->DamageAsync(1).Forget();
    // Past the 1.5 s stop but before the broken heart is removed at about 3.96 s, so the sequence
    // is still waiting when its display goes.
    StepReal(2.0);
    engine::World::Destroy(ball_);  // the display hangs under the ball
    Step();
    StepReal(3.0);
    EXPECT_FALSE(HpManager::IsRegistered());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Scripts::Player
