/*
 * Finds a layer by name, giving defaultLayer that name if none has it.
 */
#include "game/ball/ItemLayers.h"

#include "engine/physics/LayerMask.h"

namespace Scripts::Player {

int EnsureItemLayer(const char* name, int defaultLayer) {
    const int named = engine::LayerMask::NameToLayer(name);
    // Layer 0 is a valid result.
    if (named >= 0)
        return named;
    engine::LayerMask::SetLayerName(defaultLayer, name);
    return defaultLayer;
}

}  // namespace Scripts::Player
