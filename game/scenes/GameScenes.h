#pragma once
// The scenes of the build, registered in build order: the boot scene first, then the
// game scene every level reloads.

#include "game/game_flow/Startup.h"

namespace Scenes {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kGameScene = Main::Scripts::System::kBlockSceneName;

// Registers every scene of the game with the engine's scene registry, and arranges the
// debug options' start-up after the first scene load (DebugTools.h).
void RegisterGameScenes();

}  // namespace Scenes
