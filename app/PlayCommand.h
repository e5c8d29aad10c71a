#pragma once
// "deepdrop play": runs the real game headless on the manual clock, as fast as the
// machine allows, with a player that acts only through the scripted finger, and reports
// each level played. See PlayOptions.h for the options and PlayOutput.h for the output.

#include <string>
#include <vector>

namespace app {

// `args` are the words after "play". Returns the exit code: 0 done (also when stopped by
// SIGINT or SIGTERM, with progress saved), 1 the game failed to run, 2 bad options (the
// wrong option is named on stderr).
int RunPlayCommand(const std::vector<std::string>& args);

}  // namespace app
