// Damage and breaking: a hit shared by a linked body, what a break gives, the ceiling's
// row and the life loss's area, the tap, and the goal block.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "game/block_field/BlockTakeDamage.h"
#include "game/block_field/BossBlock.h"
#include "game/camera/CameraManager.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/FieldRewards.h"
#include "game/rewards/GemManager.h"
#include "game/rewards/Star.h"
#include "game/rewards/StarManager.h"
#include "game/rewards/WorldTextManager.h"
#include "game/time/TimeScaleManager.h"
#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

class DamageTest : public FieldFixture {
  protected:
    // The field and the rewards that listen to it, as the game scene has them.
    void AddManagers() override {
        FieldFixture::AddManagers();
        using VelmoraKit::Common::AddManager;
        AddManager<Player::CoinManager>().coinEffect = &Particles("Coins");
        AddManager<Player::GemManager>().gemEffects = &Particles("Gems");
        AddManager<Player::StarManager>();
        AddManager<Player::WorldTextManager>();
    }
    void ConnectField(BlockManager& field) override { Player::ConnectFieldRewards(field); }
    int Coins() { return Player::CoinManager::Instance()->coinEffect->ParticleCount(); }
    int Gems() { return Player::GemManager::Instance()->gemEffects->ParticleCount(); }
    int BreakParticles() { return BlockEffectsManager::Instance()->breakEffect->ParticleCount(); }
    std::size_t HitStops() { return Player::TimeScaleManager::Instance()->RunningHitStopCount(); }
    bool Strike(int x, int y, int damage) {
        return BlockManager::TakeDamage(At(x, y), damage, At(x, y).CenterPosition(), {0, 1, 0},
                                        true);
    }
};

TEST_F(DamageTest, AHitThatLeavesHitPointsShowsThemAndBreaksNothing) {
    BuildField({". . .", ". 8 .", ". . ."});
    At(0, -10).SetHp(5);
    EXPECT_FALSE(Strike(0, -10, 2));
    EXPECT_EQ(At(0, -10).Hp(), 3);
    EXPECT_TRUE(At(0, -10).IsActiveHpText());
    EXPECT_EQ(At(0, -10).hpText->Text(), "3");
    EXPECT_EQ(BreakParticles(), 3);  // the small hit burst
    EXPECT_TRUE(At(0, -10).flashObject->ActiveSelf());
    Step(5);
    EXPECT_FALSE(At(0, -10).flashObject->ActiveSelf());
    EXPECT_EQ(At(0, -10).BlockModel()->transform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(HitStops(), 0u);
}

TEST_F(DamageTest, ALinkedBodyTakesTheFullDamageAndBreaksWithItsWeakestBlock) {
    BuildField({". . .", "8 8 8", ". . ."});
    At(-1, -10).SetHp(5);
    At(0, -10).SetHp(3);
    At(1, -10).SetHp(5);
    EXPECT_TRUE(Strike(-1, -10, 3));
    for (int x = -1; x <= 1; ++x) {
        EXPECT_TRUE(At(x, -10).IsBreak()) << x;
        EXPECT_EQ(At(x, -10).Hp(), 0) << x;
    }
    EXPECT_EQ(Gems(), 3 * BlockSettings::Instance().blockExps[0]);
    // The right-hand block was hit (a small burst) before the middle one's break reached it.
    EXPECT_EQ(BreakParticles(), 3 * 18 + 3);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(DamageTest, ARunOfLineBlocksBreaksAsOneAndLeavesOtherRowsAlone) {
    BuildField({"0 1 0 1", "0 1 0 1", "0 1 0 1"});
    EXPECT_TRUE(Strike(0, -10, 1));
    for (int x = -1; x <= 2; ++x) {
        EXPECT_TRUE(At(x, -10).IsBreak()) << x;
        EXPECT_FALSE(At(x, -9).IsBreak()) << x;
        EXPECT_FALSE(At(x, -11).IsBreak()) << x;
    }
    EXPECT_EQ(HitStops(), 4u);  // every block of the chain asks for its 0.1 s stop
    EXPECT_EQ(Gems(), 0);
}

TEST_F(DamageTest, GoldGivesTheBonusCoinsOnlyWhenAStrikeBreaksIt) {
    BlockManager& field = BuildField({". 7 .", ". 7 .", ". . ."});
    EXPECT_TRUE(Strike(0, -9, 1));
    EXPECT_EQ(Coins(), 2 * LevelSystem::BiomeUtility::BonusGoldCount());  // the linked pair
    Reset();
    BlockManager& again = BuildField({". 7 .", ". . .", ". . ."});
    again.LineBreak(-9, false, false, false);  // the ceiling's crush
    EXPECT_TRUE(At(0, -9).IsBreak());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(BreakParticles(), 18);
    (void)field;
}

TEST_F(DamageTest, ASolidBlockIsReachedButNeverDamaged) {
    BuildField({". . .", ". 3 .", ". . ."});
    std::vector<PuzzleBlock*> processed;
    At(0, -10).TakeDamage(5, {}, {0, 1, 0}, processed, true);
    EXPECT_THAT(processed, ::testing::ElementsAre(&At(0, -10)));
    EXPECT_EQ(At(0, -10).Hp(), 1);
    EXPECT_FALSE(Strike(0, -10, 5));
}

TEST_F(DamageTest, ExtremeDamageSaturatesAndZeroDamageBreaksNothing) {
    BuildField({". . .", "8 . 9", ". . ."});
    EXPECT_FALSE(Strike(-1, -10, 0));
    EXPECT_FALSE(At(-1, -10).IsBreak());
    At(1, -10).SetHp(INT_MIN + 1);  // a record already far below zero
    At(1, -10).SetBreakState(false);
    std::vector<PuzzleBlock*> processed;
    At(1, -10).TakeDamage(INT_MAX, {}, {0, 1, 0}, processed, false);
    EXPECT_EQ(At(1, -10).Hp(), 0);  // broken: its record reads 0, not a wrapped value
    EXPECT_TRUE(Strike(-1, -10, INT_MAX));
}

TEST_F(DamageTest, ATapHitsATapBlockForTheBallsPowerAndKeepsItHeld) {
    BlockManager& field = BuildField({". . .", ". 4 .", ". . ."}, {.withSwiper = true});
    Touch({0, -10, 0});
    EXPECT_TRUE(At(0, -10).IsBreak());  // one hit point, power 1
    EXPECT_TRUE(field.IsDrag());        // still held until the finger lifts
    EXPECT_EQ(HitStops(), 1u);
    Lift();
    EXPECT_FALSE(field.IsDrag());
}

TEST_F(DamageTest, AreaBreakClearsFromBelowTheStoredCentreUpward) {
    BlockManager& field = MakeField(3, 9, {.centerY = -30});
    ASSERT_NE(Find(0, -37), nullptr);
    ASSERT_NE(Find(0, -38), nullptr);
    field.AreaBreak(8);
    EXPECT_TRUE(At(0, -37).IsBreak());
    EXPECT_FALSE(At(0, -38).IsBreak());
    EXPECT_EQ(Coins(), 0);
}

TEST_F(DamageTest, TheCeilingCrushesTheRowBelowTheOneItEntersAcrossTheField) {
    BlockManager& field = BuildField({"8 8 8", "9 9 9", "10 10 10"});
    ceiling_->Init(1, 1, 0, 1);
    ceiling_->SetIsActive(true);
    ceiling_->transform().SetPosition({0, -8.2f, 0});  // into row -8
    Step();
    for (int x = -1; x <= 1; ++x) {
        EXPECT_TRUE(At(x, -9).IsBreak());
        EXPECT_FALSE(At(x, -10).IsBreak());
    }
    EXPECT_EQ(Gems(), 0);
    (void)field;
}

// --- the goal ---

class GoalTest : public DamageTest {
  protected:
    // Floors of 11 rows with the goal in the last block row (emptyRangeUp 0): the goal's
    // cell is (0, -8), the cells beside and above it hold the layout's blocks.
    BlockManager& BuildGoalField(std::vector<std::string> rows) {
        Player::StarManager::Instance()->starTemplate.emplace("Star", [](engine::GameObject&) {});
        return BuildField(rows, {.centerY = -8,
                                 .layerRange = 8,
                                 .goalLayer = 1,
                                 .emptyRangeUp = 0,
                                 .emptyRangeDown = 3});
    }
    BossBlock& Goal() { return dynamic_cast<BossBlock&>(At(0, -8)); }
};

TEST_F(GoalTest, TheGoalSpansTheFieldAndSitsOnItsCentreLine) {
    struct Case {
        int width;
        float centerX;
    } cases[] = {{7, 0}, {8, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const auto columns = ColumnRange::FromWidth(c.width);
        CameraSystems::CameraManager::Instance()->Init(columns.rangeL, columns.rangeR, -8, nullptr,
                                                       nullptr);
        std::string row;
        for (int i = 0; i < c.width; ++i)
            row += ". ";
        BuildGoalField({row, row, row});
        BossBlock& goal = Goal();
        EXPECT_FLOAT_EQ(goal.transform().Position().x, c.centerX);
        EXPECT_FLOAT_EQ(goal.pivot->transform().Position().x, c.centerX);
        EXPECT_FLOAT_EQ(goal.transform().LocalScale().x, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(goal.pickupOffset->transform().LocalScale().y, static_cast<float>(c.width));
        EXPECT_EQ(goal.Biome(), 7);
        EXPECT_FALSE(goal.IsActiveHpText());
        Reset();
    }
}

TEST_F(GoalTest, BreakingTheGoalGivesItsCoinsTheBonusAndTheStar) {
    BuildGoalField({". . .", ". . .", ". . ."});
    EXPECT_TRUE(BlockManager::TakeDamage(Goal(), 1, Goal().CenterPosition(), {0, 1, 0}, true));
    EXPECT_EQ(Coins(), BossBlock::kGoalCoins + LevelSystem::BiomeUtility::BonusGoldCount());
    EXPECT_EQ(Player::StarManager::Instance()->ActiveStarCount(), 1u);
    EXPECT_EQ(HitStops(), 2u);  // 0.2 s for the break, 1 s for the goal
}

TEST_F(GoalTest, GoldBesideTheGoalLinksHoldsAndBreaksWithIt) {
    // Gold on the goal, and gold beside that over a hole: the goal holds both up.
    BlockManager& field = BuildGoalField({"7 7 .", "2 . 7", ". . ."});
    Break(-1, -8);
    field.UpdateLinkAll(false, 0);
    EXPECT_EQ(Goal().Up(), &At(0, -7));
    EXPECT_EQ(Goal().Right(), &At(1, -8));
    field.UpdateFromGravity();
    EXPECT_FALSE(At(-1, -7).IsBreak());
    EXPECT_TRUE(At(-1, -8).IsBreak());
    Strike(1, -8, 1);  // the gold beside breaks, the goal takes none of it
    EXPECT_FALSE(Goal().IsBreak());
    EXPECT_EQ(Goal().Hp(), 1);
    BlockManager::TakeDamage(Goal(), 1, {}, {0, 1, 0}, false);
    EXPECT_TRUE(At(0, -7).IsBreak());  // the goal's break takes its gold with it
    EXPECT_TRUE(At(-1, -7).IsBreak());
}

TEST_F(GoalTest, AGoalThatIsNotTheGoalGivesCoinsButNoStar) {
    BuildGoalField({". . .", ". . .", ". . ."});
    Goal().thisIsGoal = false;
    Goal().BlockBreak(true, false, false);
    EXPECT_EQ(Coins(), BossBlock::kGoalCoins);
    EXPECT_EQ(Player::StarManager::Instance()->ActiveStarCount(), 0u);
    EXPECT_EQ(HitStops(), 0u);
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
