/*
 * Claims the blocks' physics layer by name; the returned number may differ from kBlockLayer.
 */
#include "game/block_field/BlockLayer.h"

#include "game/kit/GameLayers.h"

namespace Scripts::BlockSystem {

int EnsureBlockLayer() {
    return Layers::Ensure(kBlockLayerName, kBlockLayer);
}

}  // namespace Scripts::BlockSystem
