#pragma once
// "deepdrop stage --level N [--text]": prints the stage of level N as the game would
// build it, as JSON (default) or as a readable grid. For designers tuning the level table.

#include <string>
#include <vector>

// `args` are the words after "stage". Returns the exit code: 0 done, 1 a settings asset
// could not be loaded, 2 bad arguments (a usage line goes to stderr).
int RunStageCommand(const std::vector<std::string>& args);
