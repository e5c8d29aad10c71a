#pragma once
// Every physics layer the game names, in one table so no two systems take one index.
// Ensure names a layer once per run, unless some layer already carries the name, and
// returns the layer that does.

namespace Scripts::Layers {

inline constexpr int kBlock = 8;
inline constexpr int kCeiling = 9;
inline constexpr int kResourcesItem = 10;
inline constexpr int kStar = 11;
inline constexpr int kCameraCollision = 12;

int Ensure(const char* name, int layer);

}  // namespace Scripts::Layers
