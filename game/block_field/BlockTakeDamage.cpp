/*
 * Passes a hit on a collider to the block it refers to, handing over the caller's own processed
 * list rather than a copy.
 */
#include "game/block_field/BlockTakeDamage.h"

#include "game/block_field/PuzzleBlock.h"

namespace Scripts::BlockSystem {

void BlockTakeDamage::TakeDamage(int damage, engine::Vec3 point, engine::Vec3 normal,
                                 std::vector<PuzzleBlock*>& processed, bool isPlaySE) {
    if (PuzzleBlock* target = block.Get())
        target->TakeDamage(damage, point, normal, processed, isPlaySE);
}

}  // namespace Scripts::BlockSystem
