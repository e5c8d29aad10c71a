/*
 * Gives physics layers their names on first request.
 */
#include "game/kit/GameLayers.h"

#include "engine/physics/LayerMask.h"

namespace Scripts::Layers {

int Ensure(const char* name, int layer) {
    const int named = engine::LayerMask::NameToLayer(name);
    // The existing index wins even when it differs from `layer`.
    if (named >= 0)
        return named;
    engine::LayerMask::SetLayerName(layer, name);
    return layer;
}

}  // namespace Scripts::Layers
