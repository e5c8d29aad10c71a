/*
 * Leaves finding or naming an item layer to Layers::Ensure.
 */
#include "game/rewards/ItemLayers.h"

#include "game/kit/GameLayers.h"

namespace Scripts::Player {

int EnsureItemLayer(const char* name, int defaultLayer) {
    return Layers::Ensure(name, defaultLayer);
}

}  // namespace Scripts::Player
