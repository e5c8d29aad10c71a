// A finger on a real generated level: pick a block up, walk it three cells, let go; the
// grid, links and models end as the rules say, and gravity then settles the field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

class FieldScenarioTest : public FieldFixture {
  protected:
    BlockManager& PlayLevel(int level, int centerY) {
        ConfigureLevel(level);
        const auto p = LevelSystem::ComputeLevelParameters(
            level, LevelSystem::LevelDesigner::Instance(), BlockSettings::Instance());
        return MakeField(p.width, kBlockFieldScene.rangeY,
                         {.centerY = centerY,
                          .layerRange = p.floors.layerRange,
                          .goalLayer = p.floors.goalLayer,
                          .emptyRangeUp = kBlockFieldScene.emptyRangeUp,
                          .emptyRangeDown = kBlockFieldScene.emptyRangeDown,
                          .withSwiper = true});
    }

    // Every link is what the rule gives for the current neighbours, and every intact
    // block's quarters show exactly the sides it is linked on.
    void ExpectLinksAndModelsFollowTheRule(const BlockManager& field) {
        for (const auto& [pos, block] : field.SpawnedBlocks()) {
            SCOPED_TRACE(::testing::Message() << pos.x << ", " << pos.y);
            auto expected = [&](int dx, int dy) {
                PuzzleBlock* n = field.FindBlock({pos.x + dx, pos.y + dy});
                return block->CheckLink(n) ? n : nullptr;
            };
            EXPECT_EQ(block->Left(), expected(-1, 0));
            EXPECT_EQ(block->Right(), expected(1, 0));
            EXPECT_EQ(block->Up(), expected(0, 1));
            EXPECT_EQ(block->Down(), expected(0, -1));
            if (block->IsBreak())
                continue;
            const bool l = block->Left(), r = block->Right(), u = block->Up(), d = block->Down();
            auto joined = [](const PuzzleBlock::MeshList& q) {
                return q[1]->gameObject().ActiveSelf() && !q[0]->gameObject().ActiveSelf();
            };
            EXPECT_EQ(joined(block->_luMesh), u || l);
            EXPECT_EQ(joined(block->_ruMesh), u || r);
            EXPECT_EQ(joined(block->_ldMesh), d || l);
            EXPECT_EQ(joined(block->_rdMesh), d || r);
        }
    }
};

TEST_F(FieldScenarioTest, WalkingABlockThreeCellsTradesEachNeighbourOnePlace) {
    BlockManager& field = PlayLevel(5, -8);
    // The first block, bottom-left first, that may be walked three cells to the right.
    GridPos start{};
    bool found = false;
    for (int y = -12; y <= -4 && !found; ++y)
        for (int x = -field.RangeL(); x + 3 <= field.RangeR() && !found; ++x) {
            found = field.BlockCanSwipe({x, y}) && field.BlockCanSwitch({x + 1, y}) &&
                    field.BlockCanSwitch({x + 2, y}) && field.BlockCanSwitch({x + 3, y});
            start = {x, y};
        }
    ASSERT_TRUE(found) << "level 5 has no row of four movable blocks near the top";
    PuzzleBlock* row[4];
    for (int i = 0; i < 4; ++i)
        row[i] = &At(start.x + i, start.y);
    const auto cell = [&](int i) {
        return engine::Vec3{static_cast<float>(start.x + i), static_cast<float>(start.y), 0};
    };

    Touch(cell(0));
    ASSERT_TRUE(field.IsDrag());
    EXPECT_TRUE(row[0]->IsPickup);
    for (int i = 1; i <= 3; ++i)
        DragTo(cell(i) + engine::Vec3{0.1f, 0.2f, 0});
    Lift();

    EXPECT_FALSE(field.IsDrag());
    EXPECT_FALSE(row[0]->IsPickup);
    EXPECT_EQ(&At(start.x + 3, start.y), row[0]);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(&At(start.x + i - 1, start.y), row[i]) << i;
    ExpectLinksAndModelsFollowTheRule(field);

    // Let models land and gravity settle (nothing broke, so nothing should fall).
    Step(60);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(row[i]->pivot->transform().Position(), row[i]->CenterPosition());
    std::vector<SpawnedBlockMap::Entry> sorted;
    EXPECT_FALSE(field.CheckAnyCanFall(sorted));
    ExpectLinksAndModelsFollowTheRule(field);
}

TEST_F(FieldScenarioTest, HolesLeftInARealLevelFillFromAboveUntilNothingCanFall) {
    BlockManager& field = PlayLevel(5, -8);
    for (int x = -field.RangeL(); x <= field.RangeR(); ++x)
        if (Find(x, -10))
            Break(x, -10);
    const std::size_t intact = [&] {
        std::size_t n = 0;
        for (const auto& e : field.SpawnedBlocks())
            n += !e.block->IsBreak();
        return n;
    }();
    Step(180);  // three seconds: a dozen gravity steps
    std::vector<SpawnedBlockMap::Entry> sorted;
    EXPECT_FALSE(field.CheckAnyCanFall(sorted));
    EXPECT_EQ(sorted.size(), intact);  // nothing lost, nothing made
    // No block that may fall sits over a hole, unless its body is held up.
    for (const auto& [pos, block] : field.SpawnedBlocks()) {
        const PuzzleBlock* under = field.FindBlock({pos.x, pos.y - 1});
        if (!block->IsBreak() && block->UseGravity() && under && under->IsBreak()) {
            std::vector<PuzzleBlock*> body;
            block->GetAllLinkBlocks(body);
            EXPECT_GT(body.size(), 1u) << pos.x << ", " << pos.y;
        }
    }
    ExpectLinksAndModelsFollowTheRule(field);
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
