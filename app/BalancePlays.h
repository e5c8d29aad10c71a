#pragma once
// The plays of "deepdrop balance": each one a headless "deepdrop play" process of its own
// (this same program), one level, one player, one seed, from fresh progress in a folder
// of its own. At most `jobs` run at once; their output is read as they go, so none
// blocks on a full pipe. A play that exits badly, is killed or prints no level line
// becomes a failed row that says why.
//
// The children die with this process (they are sent SIGKILL when it ends, even by a
// crash); SIGINT or SIGTERM stop the run: the running plays are stopped too, and the
// rows of the plays that ended are returned. Main thread only.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/BalanceTable.h"

namespace app {

struct PlayJob {
    int level = 0;
    std::string player;
    int seed = 1;
};

struct PlaySettings {
    std::filesystem::path program;  // the game's binary
    std::filesystem::path workDir;  // each play's progress goes in a folder under it
    double maxMinutes = 10;
};

// The words after the program's name for one play.
std::vector<std::string> PlayArguments(const PlayJob& job, const PlaySettings& settings);

struct PlaysOutcome {
    std::vector<BalanceRow> rows;  // in the order the plays ended
    bool interrupted = false;
};

// `onProgress(done, failed, running)` after every start and end.
PlaysOutcome RunPlays(const std::vector<PlayJob>& jobs, const PlaySettings& settings, int atOnce,
                      const std::function<void(int, int, int)>& onProgress);

}  // namespace app
