#pragma once
// "deepdrop stage --level N [--text]": prints the stage of level N as the game would
// build it, as JSON (default) or as a readable grid. For designers tuning the level table.

#include <string>
#include <vector>

// `args` are the words after "stage". Returns the exit code: 0 done, 1 a settings asset
// could not be loaded or the stage could not be made or written (a message goes to
// stderr; the stage printed so far stays on stdout), 2 bad arguments (a usage line goes
// to stderr). The stage is printed while it is built, so its size costs no memory.
int RunStageCommand(const std::vector<std::string>& args);
