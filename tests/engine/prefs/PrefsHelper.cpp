/*
 * Runs the helper program named by DEEPDROP_PREFS_HELPER to its end and returns its exit status
 * with its output as lines.
 */
#include "tests/engine/prefs/PrefsHelper.h"

namespace prefs_test {

std::string HelperPath() {
    return DEEPDROP_PREFS_HELPER;
}

RunResult RunHelper(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {HelperPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    engine::testing::RunResult run = engine::testing::RunProgram(std::move(argv));
    return {run.status, run.OutLines()};
}

}  // namespace prefs_test
