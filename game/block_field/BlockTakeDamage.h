#pragma once
// Sits on a block's collider object (on the "Block" layer) and names the block it
// belongs to: the ball and the touch swiper recognise blocks through it.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Scripts::BlockSystem {

class PuzzleBlock;

class BlockTakeDamage : public engine::Component {
  public:
    engine::Ref<PuzzleBlock> block;  // set by the block template

    PuzzleBlock* Block() const { return block.Get(); }
};

}  // namespace Scripts::BlockSystem
