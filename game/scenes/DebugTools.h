#pragma once
// The debug tools as the scenes wire them. The debug options page (DebugOptions) is
// registered once per process, right after the first scene has loaded; with --debug the
// runner also enables the frame-rate readout in the bottom-left corner (a canvas that
// survives scene loads, drawn over the scene change's cover) and the "debug" field of
// the state report:
//
//   "debug": {"timeScale", "stageLevel", "ballRank", "atlasDebug", "fieldDigest",
//             "frameRate"}
//
// timeScale is the engine's time scale now; fieldDigest a hash of every spawned block's
// cell and kind (null without a field), so an observer can tell whether anything moved;
// frameRate the readout's text.

#include <string>

namespace Scenes {

// Called by RegisterGameScenes: the next scene load (the first) runs
// DebugOptions::OnStartup and, when enabled, builds the readout and adds the report field.
void ArrangeDebugStartup();
// By the runner with --debug, before the first scene loads.
void EnableDebugTools();
bool DebugToolsEnabled();

inline constexpr const char* kFrameRateObject = "DisplayFPS";

}  // namespace Scenes
