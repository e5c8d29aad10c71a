#pragma once
// The desktop game's state report (`--report-state`): one JSON object per line on
// stdout, written at the first frame, whenever the finger goes down or up, when the game
// pauses or resumes, every second of frames, and as the game exits. Tests and tools
// read it instead of the screen. Every line holds:
//
//   "reason"   "start", "pointer", "pause", "resume", "tick" or "exit"
//   "frame"    frames the engine has run;  "seconds": since the program started
//   "scene"    the active scene's name
//   "paused", "focused", "minimised", "fullscreen"
//   "window"   {"x", "y", "width", "height"} in points
//   "picture"  the game's letterboxed picture in output pixels {"x", "y", "width", "height"}
//   "pointer"  {"presses", "releases", "down", "x", "y"} as the engine saw them
//   "frameMs"  {"mean", "p99", "max", "count"}: frame work, cap sleep excluded
//   "firstFrameMs"  from program start to the first presented frame
//   "residentKb"    the process's resident memory
//   "sound"    {"enabled", "device"}
//   "game"     what the game registered through engine::StateReport (see StateReport.h)

#include <string>

#include <nlohmann/json.hpp>

#include "app/DesktopFrameStats.h"
#include "app/WindowGeometry.h"

namespace app {

struct DesktopState {
    std::string reason;
    long long frame = 0;
    double seconds = 0;
    std::string scene;
    bool paused = false;
    bool focused = true;
    bool minimised = false;
    bool fullscreen = false;
    IntRect window;
    IntRect picture;
    long long presses = 0;
    long long releases = 0;
    bool pointerDown = false;
    float pointerX = 0;
    float pointerY = 0;
    double firstFrameMs = 0;
    bool soundEnabled = false;
    bool soundDevice = false;
};

nlohmann::json StateReportJson(const DesktopState& state, const DesktopFrameStats& frames);
// Writes the report as one line on stdout and flushes it.
void WriteStateReport(const DesktopState& state, const DesktopFrameStats& frames);
// The process's resident memory in KiB (0 when unknown).
long long ResidentKilobytes();

}  // namespace app
