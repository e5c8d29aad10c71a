#pragma once
// Sits on a block's collider object (on the "Block" layer) and names the block it
// belongs to: the ball and the touch swiper recognise blocks through it, and the ball's
// strike enters the block's damage through it.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Scripts::BlockSystem {

class PuzzleBlock;

class BlockTakeDamage : public engine::Component {
  public:
    engine::Ref<PuzzleBlock> block;  // set by the block template

    PuzzleBlock* Block() const { return block.Get(); }
    // Hands the hit to the block; a collider whose block is gone takes nothing.
    void TakeDamage(int damage, engine::Vec3 point, engine::Vec3 normal,
                    std::vector<PuzzleBlock*>& processed, bool isPlaySE);
};

}  // namespace Scripts::BlockSystem
