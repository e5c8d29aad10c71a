#pragma once
// Runs a program as a child process for the tests that need a whole program: the game
// binary, the preference helper, Xvfb, xdotool.
//
//   RunResult run = RunProgram({DEEPDROP_BINARY, "--help"});  // to its end
//   EXPECT_TRUE(run.status.Succeeded()) << run.status << run.err;
//
//   ChildProcess game({DEEPDROP_BINARY, "play"});
//   auto line = game.ReadLine(std::chrono::seconds(5));  // one line of stdout
//   game.Signal(SIGTERM);                                // at the test's moment
//   ExitStatus status = game.Wait();
//
// The program is argv[0]: a path, or a name looked up in PATH. Its stdin is /dev/null;
// its stdout comes back through a pipe; its stderr is captured too unless the options
// send it elsewhere. Both pipes are drained whenever the test reads or waits, so a child
// that writes a lot never blocks on a full pipe.
//
// The child dies with the test process (SIGKILL when the test process ends, even by a
// crash), and a ChildProcess still running when it goes out of scope is killed and
// reaped. It starts with fork and exec; everything the child needs is made before the
// fork, so between the two it makes system calls only. A program that cannot be
// started exits 127, as from a shell. Main thread only.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine::testing {

using std::chrono::milliseconds;

// How a child ended.
struct ExitStatus {
    bool exited = false;  // it called exit: `code` holds the code
    int code = -1;
    int signal = 0;  // the signal that ended it, or 0

    bool Succeeded() const { return exited && code == 0; }
    bool KilledBy(int s) const { return signal == s; }
};
// "exit 2", "signal 9", for failure messages.
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// Where the child's stderr goes.
enum class ErrorOutput {
    Capture,     // a pipe of its own: ChildProcess::Stderr(), RunResult::err
    IntoStdout,  // the stdout pipe, interleaved as a terminal would show them (2>&1)
    File,        // ChildProcessOptions::errorFile, truncated first
    Discard,     // /dev/null
};

struct ChildProcessOptions {
    // Set over this process's environment; an empty value removes the variable.
    std::map<std::string, std::string> environment;
    ErrorOutput errors = ErrorOutput::Capture;
    std::filesystem::path errorFile;
    // A descriptor of this process the child keeps, under the same number (for a
    // program told to write to it, as Xvfb's -displayfd); -1 for none.
    int keepOpen = -1;

    // For RunProgram only: the child is killed (SIGKILL) once it has run this long.
    std::optional<milliseconds> timeout;
    // For RunProgram only: `signal` is sent once the child has run `after`, and the
    // child is then waited for (up to the timeout).
    struct Delayed {
        milliseconds after;
        int signal;
    };
    std::optional<Delayed> signalAfter;
};

class ChildProcess {
  public:
    // Starts the child; throws std::system_error when no process can be made.
    explicit ChildProcess(std::vector<std::string> argv, ChildProcessOptions options = {});
    // Kills (SIGKILL) and reaps the child if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // The next line of stdout (without its newline), or none when the output ends or no
    // line comes within `timeout`.
    std::optional<std::string> ReadLine(milliseconds timeout);
    // Every line left on stdout, up to its end (the child's exit) or `timeout`. A last
    // line without its newline was cut off mid-write (by a kill, say) and is left out.
    std::vector<std::string> ReadRemainingLines(milliseconds timeout = milliseconds(60000));
    // Reads both pipes to their end (the child's exit) or `timeout`, keeping what came
    // in Stdout() and Stderr().
    void Drain(milliseconds timeout);
    // Stdout not yet taken as lines, and stderr read so far (ErrorOutput::Capture).
    const std::string& Stdout() const { return out_.text; }
    const std::string& Stderr() const { return err_.text; }

    // Sends a signal, unless the child has been reaped already.
    void Signal(int signal) const;
    // Waits for the child to end, reading its output meanwhile. None when it still runs
    // after `timeout`.
    std::optional<ExitStatus> Wait(milliseconds timeout);
    ExitStatus Wait();

  private:
    struct Stream {
        int fd = -1;
        std::string text;
    };
    // Reads what the pipes have, waiting up to `timeout` for something; false when
    // nothing came (both pipes ended, or the time ran out).
    bool Pump(milliseconds timeout);
    bool Reap(bool block);

    pid_t pid_ = -1;
    Stream out_;
    Stream err_;
    std::optional<ExitStatus> status_;
};

struct RunResult {
    ExitStatus status;
    bool timedOut = false;  // killed at ChildProcessOptions::timeout
    std::string out;
    std::string err;

    // Stdout as lines, without their newlines.
    std::vector<std::string> OutLines() const;
};

// Runs the program to its end, with the options' timeout and delayed signal.
RunResult RunProgram(std::vector<std::string> argv, ChildProcessOptions options = {});

// Arguments written as one string, split at spaces (no quoting): "--frames 5 --headless".
std::vector<std::string> Words(const std::string& text);

}  // namespace engine::testing
