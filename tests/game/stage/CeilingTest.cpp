#include "game/stage/Ceiling.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/scenes/CeilingTemplate.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::LevelSystem {
namespace {

// The ceiling of the game scene with a ball; the rows it crushes and the times it passes
// the ball are written down.
class CeilingTest : public engine::testing::SceneFixture {
  protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        SceneFixture::TearDown();
    }

    // The game scene's ceiling, listened to as the field and the game flow listen.
    Ceiling& BuildListenedCeiling(float height) {
        Ceiling& ceiling = Scenes::BuildCeiling(height);
        ceiling.OnCrushRow().Subscribe([this](int y) { brokenRows.push_back(y); }).AddTo(ceiling);
        ceiling.OnPassedBall()
            .Subscribe([this](const engine::Unit&) { ++gameOvers; })
            .AddTo(ceiling);
        ceiling_ = &ceiling;
        return ceiling;
    }
    // A ceiling at this height on a 7-column field, past its first crush check.
    Ceiling& MakeCeiling(float height, float fallSpeed, int damage) {
        Ceiling& ceiling = BuildListenedCeiling(height);
        ceiling.Init(3, 3, fallSpeed, damage);
        Step();
        brokenRows.clear();
        return ceiling;
    }
    engine::GameObject& PlaceBall(float y) {
        engine::GameObject& ball = Place("Ball", {0, y, 0});
        ceiling_->ball = &ball;
        return ball;
    }
    // One frame of exactly this much scaled time.
    void Frame(double seconds) { Step(1, seconds); }

    Ceiling* ceiling_ = nullptr;
    std::vector<int> brokenRows;
    int gameOvers = 0;
};

TEST_F(CeilingTest, InitScalesTheCeilingToTheColumnsAndCentresItOverThem) {
    struct Case {
        int widthL, widthR;
        float scale, x;
    };
    for (const Case& c : {Case{3, 3, 7, 0}, Case{3, 4, 8, 0.5f}, Case{0, 0, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.widthL << ", " << c.widthR);
        Ceiling& ceiling = Scenes::BuildCeiling(6);
        ceiling.Init(c.widthL, c.widthR, 0.3f, 1);
        EXPECT_FLOAT_EQ(ceiling.transform().LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(ceiling.transform().LocalScale().y, c.scale);
        EXPECT_FLOAT_EQ(ceiling.transform().Position().x, c.x);
        EXPECT_FLOAT_EQ(ceiling.transform().Position().y, 6);
        const engine::Vec3 focus = ceiling.FocusObject()->transform().Position();
        EXPECT_FLOAT_EQ(focus.x, c.x);
        EXPECT_FLOAT_EQ(focus.y, 9);
        engine::World::DestroyImmediate(&ceiling.gameObject());
    }
}

TEST_F(CeilingTest, TheSpikesAreOnTheirOwnLayerAndTellTheirCeiling) {
    Ceiling& ceiling = Scenes::BuildCeiling();
    const int layer = engine::LayerMask::NameToLayer("Ceiling");
    EXPECT_EQ(ceiling.gameObject().Layer(), layer);
    EXPECT_EQ(ceiling.thorns->Layer(), layer);
    EXPECT_EQ(Ceiling::Of(*ceiling.thorns), &ceiling);
    EXPECT_EQ(Ceiling::Of(Place("Block", {})), nullptr);
}

// Writes down who touched it.
class ContactLog final : public engine::Component {
  public:
    std::vector<engine::GameObject*> partners;

  protected:
    void OnCollisionEnter(const engine::Collision& collision) override {
        partners.push_back(collision.gameObject.Get());
    }
};

TEST_F(CeilingTest, ADescendingCeilingTouchesTheBallWithItsSpikes) {
    Ceiling& ceiling = MakeCeiling(5.6f, 1, 1);
    engine::Rigidbody& body = AddBall("Ball", {0, 4.9f, 0}, 0.25f);
    body.SetUseGravity(false);
    auto& log = body.gameObject().AddComponent<ContactLog>();
    ceiling.SetIsActive(true);
    StepFixed(10);  // 0.2 s: still clear of the ball
    EXPECT_TRUE(log.partners.empty());
    StepFixed(20);
    ASSERT_FALSE(log.partners.empty());
    // What the ball asks of its partner.
    EXPECT_EQ(log.partners.front()->GetComponent<Ceiling>(), &ceiling);
}

TEST_F(CeilingTest, ItDescendsAtTheTableSpeedFasterWithEachFloor) {
    Ceiling& ceiling = MakeCeiling(6, 0.5f, 1);
    ceiling.SetSpeedFromLayer(10);
    EXPECT_FLOAT_EQ(ceiling.FallSpeed(), 0.55f);
    ceiling.SetIsActive(true);
    EXPECT_TRUE(ceiling.animator->GetBool("IsActive"));
    for (int i = 0; i < 10; ++i)
        Frame(0.1);
    EXPECT_NEAR(ceiling.Height(), 6 - 0.55f, 1e-4f);
    EXPECT_TRUE(ceiling.animator->IsInState("Active"));  // the spikes tremble
    ceiling.SetIsActive(false);
    Frame(0.1);
    Frame(0.2);  // past the cross-fade
    EXPECT_TRUE(ceiling.animator->IsInState("Idle"));
}

TEST_F(CeilingTest, EnteringARowCrushesTheRowBelowItOnce) {
    Ceiling& ceiling = MakeCeiling(5.2f, 1, 1);
    ceiling.SetIsActive(true);
    Frame(0.3);  // 5.2 -> 4.9: row 4 entered
    EXPECT_EQ(brokenRows, std::vector<int>{3});
    Frame(0.3);  // -> 4.6
    Frame(0.3);  // -> 4.3, still row 4
    EXPECT_EQ(brokenRows, std::vector<int>{3});
    EXPECT_EQ(ceiling.PrevY(), 4);
}

TEST_F(CeilingTest, AFallOfSeveralRowsInOneFrameCrushesOnlyTheLastRowsNeighbour) {
    Ceiling& ceiling = MakeCeiling(5.2f, 10, 1);
    ceiling.SetIsActive(true);
    Frame(0.25);  // 5.2 -> 2.7
    EXPECT_EQ(brokenRows, std::vector<int>{1});
}

TEST_F(CeilingTest, ItCrushesTheRowUnderItsStartWhenItIsMade) {
    BuildListenedCeiling(7.5f);
    Step();
    EXPECT_EQ(brokenRows, std::vector<int>{6});
}

TEST_F(CeilingTest, PassingTheBallEndsTheGameOnlyInAFrameInWhichTheCeilingMoves) {
    Ceiling& ceiling = MakeCeiling(5.2f, 1, 1);
    PlaceBall(6);
    Frame(0.1);
    EXPECT_EQ(gameOvers, 0) << "inactive";
    ceiling.SetIsActive(true);
    ceiling.Wait(30);
    Frame(0.1);
    EXPECT_EQ(gameOvers, 0) << "paused";
    ceiling.Wait(0);
    Frame(0.1);
    Frame(0.1);
    EXPECT_GE(gameOvers, 1);
}

// A ceiling that does not move still ends the game once the ball is above it.
TEST_F(CeilingTest, AStandingCeilingStillEndsTheGameOverTheBall) {
    Ceiling& ceiling = MakeCeiling(5.2f, 0, 1);
    PlaceBall(6);
    ceiling.SetIsActive(true);
    Frame(0.1);
    EXPECT_EQ(gameOvers, 1);
}

// A ceiling in a scene with nobody listening (no field, no game flow) only tells; a
// strike once made a whole level up by asking for a game flow.
TEST_F(CeilingTest, WithNobodyListeningPassingTheBallMakesNothing) {
    Ceiling& ceiling = Scenes::BuildCeiling(5.2f);
    ceiling.Init(3, 3, 1, 1);
    ceiling.ball = &Place("Ball", {0, 6, 0});
    ceiling.SetIsActive(true);
    const std::size_t objects = engine::World::ObjectCount();
    Step(3);
    EXPECT_EQ(engine::World::ObjectCount(), objects);
}

TEST_F(CeilingTest, ABallBelowTheCeilingIsSafe) {
    Ceiling& ceiling = MakeCeiling(5.2f, 1, 1);
    PlaceBall(4);
    ceiling.SetIsActive(true);
    Frame(0.1);
    EXPECT_EQ(gameOvers, 0);
}

TEST_F(CeilingTest, WithNoDamageTheSpikesHideAndTheCeilingStaysStill) {
    Ceiling& ceiling = MakeCeiling(5.2f, 3, 0);
    PlaceBall(8);
    EXPECT_FALSE(ceiling.thorns->ActiveSelf());
    ceiling.SetIsActive(true);
    for (int i = 0; i < 20; ++i)
        Frame(0.25);
    EXPECT_FLOAT_EQ(ceiling.Height(), 5.2f);
    EXPECT_TRUE(brokenRows.empty());
    EXPECT_EQ(gameOvers, 0);
}

TEST_F(CeilingTest, ANewPauseReplacesTheRunningOne) {
    Ceiling& ceiling = MakeCeiling(5.2f, 1, 1);
    ceiling.SetIsActive(true);
    ceiling.Wait(1);
    Step(2, 0.25);
    ceiling.Wait(30);
    Step(4, 0.25);  // the first pause would be over by now
    EXPECT_TRUE(ceiling.IsWaitingFromDamage());
    Step(112, 0.25);  // 29 s after the second call
    EXPECT_TRUE(ceiling.IsWaitingFromDamage());
    EXPECT_FLOAT_EQ(ceiling.Height(), 5.2f);
    Step(6, 0.25);
    EXPECT_FALSE(ceiling.IsWaitingFromDamage());
    Frame(0.1);
    EXPECT_LT(ceiling.Height(), 5.2f);
}

TEST_F(CeilingTest, APauseCountsRealTimeThroughAHitStop) {
    Ceiling& ceiling = MakeCeiling(5.2f, 1, 1);
    ceiling.Wait(1);
    engine::Time::SetTimeScale(0.025f);
    Step(5, 0.25);  // 1.25 s real, 0.03 s scaled
    EXPECT_FALSE(ceiling.IsWaitingFromDamage());
}

// Table values at their extremes must not break play.
TEST_F(CeilingTest, AHugeSpeedTakesTheCeilingToTheBottomAndEndsTheGameCleanly) {
    Ceiling& ceiling = MakeCeiling(5.2f, 1e30f, 1);
    PlaceBall(-50);
    ceiling.SetIsActive(true);
    Frame(0.1);
    EXPECT_FLOAT_EQ(ceiling.Height(), Ceiling::kLowestHeight);
    EXPECT_EQ(brokenRows, std::vector<int>{Ceiling::RowOf(Ceiling::kLowestHeight) - 1});
    EXPECT_EQ(gameOvers, 1);
    Step(10);
    EXPECT_EQ(brokenRows.size(), 1u);  // no row entered since

    ceiling.SetSpeedFromLayer(2000000000);  // speed times rate runs past every float
    Step(2);
    EXPECT_FLOAT_EQ(ceiling.Height(), Ceiling::kLowestHeight);
}

TEST_F(CeilingTest, ASpeedOfZeroOrOneThatIsNoSpeedLeavesTheCeilingStill) {
    for (float speed : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(speed);
        Ceiling& ceiling = MakeCeiling(5.2f, speed, 1);
        PlaceBall(3);
        ceiling.SetIsActive(true);
        Step(10, 0.25);
        EXPECT_FLOAT_EQ(ceiling.Height(), 5.2f);
        EXPECT_TRUE(brokenRows.empty());
        EXPECT_EQ(gameOvers, 0);
        EXPECT_EQ(ceiling.BaseFallSpeed(), 0);
        engine::World::DestroyImmediate(&ceiling.gameObject());
    }
}

TEST_F(CeilingTest, RowsAreHeightsTruncatedTowardZero) {
    EXPECT_EQ(Ceiling::RowOf(4.9f), 4);
    EXPECT_EQ(Ceiling::RowOf(-0.5f), 0);
    EXPECT_EQ(Ceiling::RowOf(-3.7f), -3);
    EXPECT_EQ(Ceiling::RowOf(-1e30f), static_cast<int>(Ceiling::kLowestHeight));
    EXPECT_EQ(Ceiling::RowOf(std::numeric_limits<float>::infinity()),
              -static_cast<int>(Ceiling::kLowestHeight));
}

}  // namespace
}  // namespace Scripts::LevelSystem
