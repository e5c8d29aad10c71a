#pragma once
// The preference test helper (PrefsHelperMain.cpp), run as a separate process through
// the shared child process runner; it answers one line per command.

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace prefs_test {

using engine::testing::ChildProcess;
using engine::testing::ExitStatus;

// The helper program built beside the tests.
std::string HelperPath();

struct RunResult {
    ExitStatus status;
    std::vector<std::string> lines;
    bool ExitedCleanly() const { return status.Succeeded(); }
};

// Runs the helper with `args` to its end.
RunResult RunHelper(const std::vector<std::string>& args);

}  // namespace prefs_test
