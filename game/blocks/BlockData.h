#pragma once
// One cell's block record: its kind (biome index), hit points and behaviour flags. The
// field's cache and the block showing it share one record, so damage sticks to the cell.
//
// Biome index: 0 and 1 line blocks, 2 plain, 3 solid, 4 to 6 tap blocks, 7 gold; 8 and
// up coloured blocks with colour = index mod 8 and block level = index / 8.

namespace Scripts::BlockSystem {

struct BlockData {
    int biome = 0;
    int hp = 0;
    int maxHp = 0;
    bool canTakeDamageFromBall = false;
    bool canTakeDamageFromTap = false;
    bool useGravity = false;
    bool canSwipeMove = false;
    bool canSwitchMove = false;
    bool isDamageLink = false;
    bool isDamageLinkHorizontal = false;
    bool isDropGem = false;

    int Level() const { return biome / 8; }
};

// A record of kind `biome` with `hitPoints` as both current and maximum hit points.
BlockData MakeBlockRecord(int biome, int hitPoints);

// The goal's record: a one-hit gold-coloured block that never falls, moves or links damage.
BlockData MakeGoalRecord();

}  // namespace Scripts::BlockSystem
