#pragma once
// The physics layer of the blocks' colliders: the touch swiper casts against it and the
// ball recognises blocks on it. Named once per run before any block is made.

#include "game/kit/GameLayers.h"

namespace Scripts::BlockSystem {

inline constexpr int kBlockLayer = Layers::kBlock;
inline constexpr const char* kBlockLayerName = "Block";

// Names layer kBlockLayer "Block" unless some layer already carries that name; returns
// the layer that does.
int EnsureBlockLayer();

}  // namespace Scripts::BlockSystem
