#pragma once
// The game's command line: how a run is started (window or headless), and the
// developer tools that share the binary.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/DeviceLanguage.h"

namespace app {

struct RunOptions {
    bool headless = false;
    int frames = -1;    // -1: run until the window closes
    std::string scene;  // empty: the boot scene
    std::optional<unsigned> seed;
    std::optional<std::string> dataDir;
    // Headless pictures: the last frame as a PNG, and every K-th frame into a folder.
    std::optional<std::string> screenshot;
    int screenshotEvery = 0;  // 0: none
    std::string screenshotDir;
    int width = 720;  // the output, in pixels (a portrait phone by default)
    int height = 1280;
    // The window: its size in points when given (otherwise the remembered or fitted one),
    // full screen, sound, and a JSON line on stdout whenever the game's state is reported.
    std::optional<std::pair<int, int>> windowSize;
    bool fullscreen = false;
    bool sound = true;
    bool reportState = false;
    // The debug tools: the debug options panel (F1 or ` in the window; open at once
    // headless) and the frame-rate readout.
    bool debug = false;
    // The interface's language for this run only (not stored): --language CODE.
    std::optional<engine::DeviceLanguage> language;
};

struct ParsedCommandLine {
    enum class Kind { Run, Help, Tool, Error } kind = Kind::Run;
    RunOptions run;
    std::string tool;                   // for Kind::Tool, e.g. "stage"
    std::vector<std::string> toolArgs;  // the words after the tool's name
    std::string error;                  // for Kind::Error
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
