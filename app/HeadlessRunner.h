#pragma once
// Runs the game without a window: the engine on a manual clock for a fixed number of
// frames. Tests, benchmarks and scripted play use it.

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// Returns the process exit code.
int RunHeadless(const RunOptions& options);
// Runs a developer tool by name ("stage"); returns its exit code.
int RunTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace app
