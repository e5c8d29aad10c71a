#pragma once
// The physics layers of the collectable items: coins lie on "ResourcesItem", stars on
// "Star"; the touch rays of their managers are cast against these layers only.

#include "game/kit/GameLayers.h"

namespace Scripts::Player {

inline constexpr int kResourcesItemLayer = Layers::kResourcesItem;
inline constexpr const char* kResourcesItemLayerName = "ResourcesItem";
inline constexpr int kStarLayer = Layers::kStar;
inline constexpr const char* kStarLayerName = "Star";

// Names the layer unless some layer already carries the name; returns the layer that
// does.
int EnsureItemLayer(const char* name, int defaultLayer);
inline int ResourcesItemLayer() {
    return EnsureItemLayer(kResourcesItemLayerName, kResourcesItemLayer);
}
inline int StarLayer() {
    return EnsureItemLayer(kStarLayerName, kStarLayer);
}

}  // namespace Scripts::Player
