#pragma once
// The spiked ceiling of the game scene, built one column wide (Ceiling::Init scales it to
// the field):
//   "Ceiling"       the Ceiling, its Animator and the spikes' solid box collider, on the
//                   "Ceiling" layer; its y is the line of the spikes' tips
//     "CeilingBody" the slab above the spikes, in the map's ceiling look
//     "Thorns"      the spikes' picture, on the "Ceiling" layer too
//     "FocusObject" the tutorial's camera target, 3 units above the ceiling
// The animator's bool "IsActive" sets the spikes trembling while the ceiling descends.

#include "game/stage/Ceiling.h"

namespace Scenes {

inline constexpr float kCeilingStartHeight = 7;

// Builds one; the scene builder registers the scene's ceiling (Ceiling::Register).
Scripts::LevelSystem::Ceiling& BuildCeiling(float startHeight = kCeilingStartHeight);

}  // namespace Scenes
