#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/kit/PoolManager.h"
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
        toBroken.conditions = {{HpManager::kBreakTrigger}};
        controller.transitions = {toBroken};
        root.AddComponent<engine::Animator>().SetController(controller);
    });
}

class HeartsTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        BuildScene();
    }
    void BuildScene() {
        journal_.clear();
        engine::SceneRegistry::Register("BlockScene", [] {});
        engine().Boot("BlockScene");
        ball_ = &engine::GameObject::Create("Ball");
        ball_->transform().SetPosition({2, -7, 0});
        BallManager::Instance().SetBallObject(ball_);

        engine::GameObject& display = engine::GameObject::Create("HpDisplay");
        display.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        hp_ = &display.AddComponent<HpManager>();
        hp_->heartTemplate = HeartTemplate();
        hp_->uiOffsetPosition = {0, 1, 0};
        hp_->onGameOver = [this] { journal_.push_back("GameOver"); };
        hp_->onAreaBreak = [this](int offset) {
            journal_.push_back("AreaBreak " + std::to_string(offset));
        };
        hp_->onCameraShake = [this](engine::Vec3 impulse) {
            journal_.push_back("Shake " + std::to_string(impulse.x).substr(0, 3));
        };
        EXPECT_EQ(&HpManager::Instance(), hp_);
    }
    std::vector<float> HeartXs() const {
        std::vector<float> xs;
        for (const auto& heart : hp_->Hearts())
            xs.push_back(heart->transform().LocalPosition().x);
        return xs;
    }
    bool Broken(int index) const {
        return hp_->Hearts()[static_cast<std::size_t>(index)]->IsInState("Broken");
    }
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
    EXPECT_THAT(journal_, ElementsAre("Shake 0.5"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.025f);
    Step();
    EXPECT_TRUE(Broken(2));
    EXPECT_FALSE(Broken(1));

    StepReal(1.45);
    EXPECT_THAT(journal_, ElementsAre("Shake 0.5")) << "still inside the 1.5 s hit stop";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.025f);
    StepReal(0.1);
    EXPECT_THAT(journal_, ElementsAre("Shake 0.5", "AreaBreak 8"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(hp_->Hearts().size(), 3u) << "the broken heart stays until the display hides";

    // 2.5 s of game time from the hit, of which the hit stop gave only 1.5 x 0.025.
    StepReal(2.3);
    EXPECT_EQ(hp_->Hearts().size(), 3u);
    StepReal(0.3);
    EXPECT_EQ(hp_->Hearts().size(), 2u);
    StepReal(0.6);
    EXPECT_FALSE(hp_->gameObject().ActiveSelf()) << "hidden";
    EXPECT_EQ(VelmoraKit::Common::PoolManager::Instance()
                  .GetStatus<engine::Animator>(*hp_->heartTemplate)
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
            Step();
        }
        StepReal(2.0);
        std::vector<std::string> outcomes;
        for (const std::string& entry : journal_)
            if (entry.rfind("Shake", 0) != 0)
                outcomes.push_back(entry);
        EXPECT_EQ(outcomes, c.outcomes);
        StepReal(3.0);
        EXPECT_EQ(static_cast<int>(hp_->Hearts().size()), std::max(0, hp_->CurrentHp()));
    }
}

TEST_F(HeartsTest, BadDamageAndLifeAtTheIntLimitsNeitherWrapNorStall) {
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
    hp_->DamageAsync(INT_MAX).Forget();
    hp_->DamageAsync(INT_MAX).Forget();
    EXPECT_EQ(hp_->CurrentHp(), INT_MIN) << "stops at the limit";
    StepReal(5);
    EXPECT_TRUE(hp_->Hearts().empty());
}

TEST_F(HeartsTest, DestroyingTheDisplayMidSequenceEndsIt) {
    hp_->Init(3);
    hp_->DamageAsync(1).Forget();
    StepReal(2.0);
    engine::World::Destroy(ball_);  // the display hangs under the ball
    Step();
    StepReal(3.0);
    EXPECT_FALSE(HpManager::HasCachedInstance());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Scripts::Player
