/*
 * Builds block records: an ordinary one copies its kind's traits into the flags, while the goal's
 * sets its flags by hand without consulting them.
 */
#include "game/blocks/BlockData.h"

#include "game/blocks/BlockKind.h"

namespace Scripts::BlockSystem {

BlockData MakeBlockRecord(int biome, int hitPoints) {
    BlockData data;
    data.biome = biome;
    data.hp = hitPoints;
    data.maxHp = hitPoints;
    const BlockTraits& traits = TraitsOf(biome);
    // One trait feeds both move flags, so a new record has both set or neither.
    data.canSwipeMove = traits.movable;
    data.canSwitchMove = traits.movable;
    data.canTakeDamageFromBall = traits.takesBallDamage;
    data.canTakeDamageFromTap = traits.takesTapDamage;
    data.useGravity = traits.falls;
    data.isDamageLink = traits.spreadsDamage;
    data.isDamageLinkHorizontal = traits.spreadsSideways;
    data.isDropGem = traits.dropsGems;
    return data;
}

BlockData MakeGoalRecord() {
    BlockData data;
    // Flags not set below stay false, although the gold kind's own traits would let it fall, move
    // and spread damage.
    data.biome = kGoldBiome;
    data.hp = 1;
    data.maxHp = 1;
    data.canTakeDamageFromBall = true;
    data.canTakeDamageFromTap = true;
    return data;
}

}  // namespace Scripts::BlockSystem
