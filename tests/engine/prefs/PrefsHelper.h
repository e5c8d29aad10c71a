#pragma once
// Runs the preference test helper as a separate process (posix_spawn, so no bare fork
// inside the test runner) and reads what it prints.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace prefs_test {

// The helper program built beside the tests.
std::string HelperPath();

class ChildProcess {
  public:
    // Starts `program` with `args`; its standard output comes back through a pipe.
    ChildProcess(const std::string& program, const std::vector<std::string>& args);
    // Kills (SIGKILL) and reaps the child if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output (without its newline), or nothing at end of output or
    // when none comes within `timeout`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // Every remaining line, up to the end of output (the child's exit).
    std::vector<std::string> ReadRemainingLines();
    void Kill(int signal);
    // Waits for the child to end; returns its wait status.
    int Wait();

  private:
    bool Fill(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int out_ = -1;
    bool eof_ = false;
    std::optional<int> status_;
    std::string buffer_;
};

struct RunResult {
    int status = 0;  // wait status
    std::vector<std::string> lines;
    bool ExitedCleanly() const;
};

// Runs the helper with `args` to its end.
RunResult RunHelper(const std::vector<std::string>& args);

}  // namespace prefs_test
