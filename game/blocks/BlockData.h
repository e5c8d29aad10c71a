#pragma once
// One cell's block record: its kind (biome index, see BlockKind.h), hit points and
// behaviour flags, which start as the kind's traits (the tutorial may lock moves). The
// field's cache and the block showing it share one record, so damage sticks to the cell.

#include "game/blocks/BlockKind.h"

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

    int Level() const { return LevelOf(biome); }
};

// A record of kind `biome` with `hitPoints` as both current and maximum hit points.
BlockData MakeBlockRecord(int biome, int hitPoints);

// The goal's record: a one-hit gold-coloured block that never falls, moves or links damage.
BlockData MakeGoalRecord();

}  // namespace Scripts::BlockSystem
