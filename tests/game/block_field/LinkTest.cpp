// Links: the rule, the re-link of the whole field, the shared hit-point view of a body,
// the quarter pieces and the bursts where new links form.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

using LinkTest = FieldFixture;

bool JoinedShown(const PuzzleBlock::MeshList& quarter) {
    return quarter[1]->gameObject().ActiveSelf() && !quarter[0]->gameObject().ActiveSelf();
}

TEST_F(LinkTest, NeighboursLinkByTheRule) {
    // Centre row -10; each pair sits side by side in its own row.
    BuildField({"8 8 .", "8 16 .", "0 1 .", "2 2 .", "2 4 ."});
    struct Case {
        int y;
        bool linked;
    } cases[] = {{-8, true}, {-9, false}, {-10, true}, {-11, true}, {-12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(At(-1, c.y).Right() == &At(0, c.y), c.linked);
        EXPECT_EQ(At(0, c.y).Left() == &At(-1, c.y), c.linked);  // mutual
    }
    EXPECT_EQ(At(0, -8).Down(), nullptr);  // 8 over 16: another level, no link
}

TEST_F(LinkTest, BrokenAndHeldBlocksHaveNoLinks) {
    BlockManager& field = BuildField({"8 8 8", "8 8 8", "8 8 8"});
    Break(1, -10);
    At(-1, -10).SetPickup(true);
    field.UpdateLinkAll(false, 0);
    EXPECT_EQ(At(0, -10).Right(), nullptr);
    EXPECT_EQ(At(0, -10).Left(), nullptr);
    EXPECT_NE(At(0, -10).Up(), nullptr);
    const PuzzleBlock& held = At(-1, -10);
    EXPECT_TRUE(!held.Left() && !held.Right() && !held.Up() && !held.Down());
}

TEST_F(LinkTest, ABodyShowsItsWeakestBlocksBrightOnceHit) {
    BlockManager& field = BuildField({". . .", "8 8 8", ". . ."});
    At(-1, -10).SetHp(5);
    At(0, -10).SetHp(7);
    At(1, -10).SetHp(5);
    field.UpdateLinkAll(false, 0);
    // No text shown yet: colours and scales are set, the texts stay hidden.
    EXPECT_FALSE(At(0, -10).IsActiveHpText());
    EXPECT_FLOAT_EQ(At(0, -10).hpText->GetColor().a, 0.5f);

    At(1, -10).SetHpTextActive(true);  // a hit showed one number
    field.UpdateLinkAll(false, 0);
    for (int x : {-1, 1}) {
        const auto& text = *At(x, -10).hpText;
        EXPECT_TRUE(At(x, -10).IsActiveHpText());
        EXPECT_EQ(text.GetColor(), engine::Color::White());
        EXPECT_FLOAT_EQ(text.transform().LocalScale().x, 1);
    }
    const auto& dim = *At(0, -10).hpText;
    EXPECT_TRUE(At(0, -10).IsActiveHpText());
    EXPECT_EQ(dim.GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(dim.transform().LocalScale().x, 0.75f);
    EXPECT_EQ(dim.Text(), "7");
}

TEST_F(LinkTest, BodiesGatherOnlyThroughDamageLinks) {
    BuildField({"7 7 .", "4 4 .", "8 8 8"});
    std::vector<PuzzleBlock*> body;
    At(-1, -11).GetAllLinkBlocks(body);
    EXPECT_EQ(body.size(), 3u);
    body.clear();
    At(-1, -10).GetAllLinkBlocks(body);  // tap blocks link but share no damage
    EXPECT_THAT(body, ::testing::ElementsAre(&At(-1, -10)));
    body.clear();
    At(0, -9).GetAllLinkBlocks(body);
    EXPECT_THAT(body, ::testing::ElementsAre(&At(0, -9), &At(-1, -9)));
}

TEST_F(LinkTest, QuartersJoinOnEitherLinkedSide) {
    BuildField({". 8 .", "8 8 .", ". . ."});
    const PuzzleBlock& corner = At(0, -10);  // linked left and up
    EXPECT_TRUE(JoinedShown(corner._luMesh));
    EXPECT_TRUE(JoinedShown(corner._ldMesh));
    EXPECT_TRUE(JoinedShown(corner._ruMesh));
    EXPECT_FALSE(JoinedShown(corner._rdMesh));
}

TEST_F(LinkTest, NewLinksBurstAQuarterSecondAfterAGravityStep) {
    // The 8 at (1, -9) falls into the hole at (1, -10) and meets 8s on its left and below.
    BlockManager& field = BuildField({". . 8", ". 8 2", ". . 8"});
    Break(1, -10);  // the plain block's cell becomes the hole
    field.UpdateLinkAll(false, 0);
    field.UpdateFromGravity();
    ASSERT_EQ(Find(1, -10)->Biome(), 8);
    EXPECT_TRUE(Find(1, -10)->HasPendingLinkEffects());
    EXPECT_EQ(LinkParticles(), 0);
    Step(1, 0.2);
    EXPECT_EQ(LinkParticles(), 0);
    Step(1, 0.06);
    // The fallen block bursts left and down; its partners burst toward it.
    EXPECT_EQ(LinkParticles(), 4 * BlockEffectsManager::kLinkEmitCount);
}

// The step's own frame counted as the first of the glide and of the wait for the burst,
// so both finished one frame early: 15 frames of 1/64 s instead of 16.
TEST_F(LinkTest, GlidesAndBurstsLastTheirWholeTimeFromTheFrameAfterTheStep) {
    constexpr double kFrame64 = 1.0 / 64;
    BuildField({". . 8", ". 8 2", ". . 8"});
    Break(1, -10);
    // The field's own gravity step falls in one of these frames (inside its Update).
    int frames = 0;
    while (Find(1, -10)->Biome() != 8 && frames++ < 64)
        Step(1, kFrame64);
    PuzzleBlock& fallen = *Find(1, -10);
    ASSERT_EQ(fallen.Biome(), 8);
    ASSERT_TRUE(fallen.IsGliding());
    for (int i = 1; i < 16; ++i) {
        Step(1, kFrame64);
        ASSERT_TRUE(fallen.IsGliding()) << "frame " << i << " after the step";
        ASSERT_EQ(LinkParticles(), 0) << "frame " << i << " after the step";
    }
    Step(1, kFrame64);
    EXPECT_FALSE(fallen.IsGliding()) << "the sixteenth frame ends it";
    EXPECT_EQ(LinkParticles(), 4 * BlockEffectsManager::kLinkEmitCount);
    EXPECT_FLOAT_EQ(fallen.pivot->transform().Position().y, -10);
}

TEST_F(LinkTest, ASideReadsAsLinkedWhenBothItsQuartersWereJoined) {
    // The middle block is linked up and down, so both left quarters already look joined:
    // the left link that arrives plays no burst on its side.
    BlockManager& field = BuildField({". 9 .", "2 9 .", ". 9 ."});
    PuzzleBlock& middle = At(0, -10);
    middle.UpdateBlockEdgeModels(false, 0);
    // Swap the plain block for a 9 by hand: the record decides the kind.
    *At(-1, -10).Data() = MakeBlockRecord(9, 1);
    field.UpdateLinkAll(true, 0.25f);
    Step(1, 0.3);
    // Only the newcomer bursts (toward the middle); the middle one stays quiet.
    EXPECT_EQ(LinkParticles(), BlockEffectsManager::kLinkEmitCount);
}

TEST_F(LinkTest, PooledBlockReportsItsOldBreakThenItsNewState) {
    BuildField({"8 8 8", "8 8 8", "8 8 8"});
    PuzzleBlock& block = At(0, -10);
    block.SetBreakState(true);
    std::vector<bool> heard;
    block.Init(
        std::make_shared<BlockData>(MakeBlockRecord(9, 3)), {5, -5, 0},
        [&heard](bool v) { heard.push_back(v); }, false);
    EXPECT_THAT(heard, ::testing::ElementsAre(true, false));
    EXPECT_TRUE(block.gameObject().ActiveSelf());
    EXPECT_TRUE(block.pivot->ActiveSelf());
    block.SetBreakState(true);
    block.SetBreakState(true);  // the same value again tells nobody
    EXPECT_THAT(heard, ::testing::ElementsAre(true, false, true));
    EXPECT_FALSE(block.pivot->ActiveSelf());
}

TEST_F(LinkTest, ReleasedBlockIsUnlinkedFromItsNeighbours) {
    BlockManager& field = BuildField({"8 8 8", "8 8 8", "8 8 8"});
    At(0, -10).ToDisable();
    EXPECT_EQ(At(-1, -10).Right(), nullptr);
    EXPECT_EQ(At(0, -9).Down(), nullptr);
    EXPECT_NE(At(0, -10).Left(), nullptr);  // its own links stay until its next Init
    (void)field;
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
