#pragma once
// The game's command line: how a run is started (window or headless), and the
// developer tools that share the binary.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct RunOptions {
    bool headless = false;
    int frames = -1;    // -1: run until the window closes
    std::string scene;  // empty: the boot scene
    std::optional<unsigned> seed;
    std::optional<std::string> dataDir;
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
