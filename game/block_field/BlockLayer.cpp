#include "game/block_field/BlockLayer.h"

#include "engine/physics/LayerMask.h"

namespace Scripts::BlockSystem {

int EnsureBlockLayer() {
    const int named = engine::LayerMask::NameToLayer(kBlockLayerName);
    if (named >= 0)
        return named;
    engine::LayerMask::SetLayerName(kBlockLayer, kBlockLayerName);
    return kBlockLayer;
}

}  // namespace Scripts::BlockSystem
