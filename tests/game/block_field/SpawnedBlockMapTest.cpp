// The spawned-block map: insertion order survives removals and trades, and lookups agree
// whether the keys sit close together (a dense grid) or far apart (the hashed index).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/block_field/SpawnedBlockMap.h"

namespace Scripts::BlockSystem {
namespace {

// Stand-in values: the map never dereferences them.
PuzzleBlock* Fake(int n) {
    return reinterpret_cast<PuzzleBlock*>(static_cast<std::uintptr_t>(16 * (n + 1)));
}

std::vector<GridPos> Keys(const SpawnedBlockMap& map) {
    std::vector<GridPos> out;
    for (const auto& entry : map)
        out.push_back(entry.pos);
    return out;
}

TEST(SpawnedBlockMapTest, KeepsInsertionOrderThroughRemovalsAndTrades) {
    for (int spread : {1, 5000}) {  // neighbouring keys, then keys too far apart for a grid
        SCOPED_TRACE(spread);
        SpawnedBlockMap map;
        std::vector<GridPos> cells;
        for (int x = -3; x <= 3; ++x)
            for (int y = -27; y <= -13; ++y)
                cells.push_back({x * spread, y * spread});
        for (std::size_t i = 0; i < cells.size(); ++i)
            map.Set(cells[i], Fake(static_cast<int>(i)));
        EXPECT_EQ(Keys(map), cells);
        for (std::size_t i = 0; i < cells.size(); ++i)
            ASSERT_EQ(map.Find(cells[i]), Fake(static_cast<int>(i)));
        EXPECT_EQ(map.Find({spread * 9, 7}), nullptr);

        map.Swap(cells[0], cells[5]);
        EXPECT_EQ(map.Find(cells[0]), Fake(5));
        EXPECT_EQ(map.Find(cells[5]), Fake(0));
        EXPECT_EQ(map.FindValue(Fake(5))->pos, cells[0]);

        map.RemoveIf([&](const SpawnedBlockMap::Entry& e) { return e.pos.y == -13 * spread; });
        std::vector<GridPos> kept;
        for (GridPos c : cells)
            if (c.y != -13 * spread)
                kept.push_back(c);
        EXPECT_EQ(Keys(map), kept);
        EXPECT_EQ(map.Find({0, -13 * spread}), nullptr);
        EXPECT_EQ(map.Find(cells[1]), Fake(1));

        map.Set({0, -28 * spread}, Fake(900));  // a new row below the old box
        EXPECT_EQ(map.Find({0, -28 * spread}), Fake(900));
        map.Set(cells[1], Fake(901));  // an existing key keeps its place in the order
        EXPECT_EQ(Keys(map)[1], cells[1]);
        EXPECT_EQ(map.Find(cells[1]), Fake(901));
    }
}

}  // namespace
}  // namespace Scripts::BlockSystem
