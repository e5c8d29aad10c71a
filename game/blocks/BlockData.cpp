#include "game/blocks/BlockData.h"

namespace Scripts::BlockSystem {

BlockData MakeBlockRecord(int biome, int hitPoints) {
    BlockData data;
    data.biome = biome;
    data.hp = hitPoints;
    data.maxHp = hitPoints;
    const bool movable = biome > 1 && biome != 3;
    data.canSwipeMove = movable;
    data.canSwitchMove = movable;
    data.canTakeDamageFromBall = biome != 3;
    data.canTakeDamageFromTap = biome >= 4 && biome <= 6;
    data.useGravity = biome > 1;
    data.isDamageLink = biome > 6;
    data.isDamageLinkHorizontal = biome < 2;
    data.isDropGem = biome > 7;
    return data;
}

BlockData MakeGoalRecord() {
    BlockData data;
    data.biome = 7;
    data.hp = 1;
    data.maxHp = 1;
    data.canTakeDamageFromBall = true;
    data.canTakeDamageFromTap = true;
    return data;
}

}  // namespace Scripts::BlockSystem
