#pragma once
// What the window tests need around the program: a virtual X server of their own
// (Xvfb, on a display number it picks itself), the game as a child process whose state
// reports are read line by line, xdotool for input through the X server, and a polite
// close of a window (WM_DELETE_WINDOW, as a window manager sends it).

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace window_test {

using Json = nlohmann::json;
using std::chrono::milliseconds;

// One Xvfb for the life of the object.
class XvfbServer {
  public:
    // Starts Xvfb with one screen of width x height; check Running() (it may be missing
    // or refuse to start) and Why().
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Running() const { return !display_.empty(); }
    const std::string& Display() const { return display_; }  // ":N"
    const std::string& Why() const { return why_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string why_;
};

struct ExitStatus {
    bool exited = false;  // false: killed by a signal, or still running at the deadline
    int code = -1;
};

// The game (or any program), its stdout read as lines, its stderr kept in a file.
class ChildProcess {
  public:
    // `environment` entries replace or add variables of this process's environment;
    // an empty value removes the variable.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& environment,
                 const std::filesystem::path& stderrFile);
    ~ChildProcess();  // kills it if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The next line of stdout, or none when the deadline passes or the output ends.
    std::optional<std::string> ReadLine(milliseconds timeout);
    void Signal(int signal) const;
    ExitStatus Wait(milliseconds timeout);

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool ended_ = false;
    std::optional<ExitStatus> status_;
};

// Runs a program to its end (killed after `timeout`); returns its exit code and stdout.
struct ProgramResult {
    ExitStatus status;
    std::string output;
};
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& environment,
                         milliseconds timeout = milliseconds(10000));

// The game's state reports: every line of stdout that is a JSON object with a "frame".
class StateReports {
  public:
    explicit StateReports(ChildProcess& game) : game_(game) {}

    // Reads reports until one satisfies `holds`; none when the deadline passes or the
    // game's output ends. Every report read is kept.
    std::optional<Json> WaitFor(const std::function<bool(const Json&)>& holds,
                                milliseconds timeout);
    // Reads what is left of the output (after the game has ended).
    void Drain();
    const std::vector<Json>& All() const { return all_; }
    std::optional<Json> Last() const;

  private:
    ChildProcess& game_;
    std::vector<Json> all_;
};

// Sends WM_DELETE_WINDOW to the window, as a window manager does when its close button
// is pressed. Returns false when the display cannot be opened.
bool RequestWindowClose(const std::string& display, unsigned long window);
// Gives the keyboard focus to the root window, away from every other (as clicking on the
// desktop would). Returns false when the display cannot be opened.
bool FocusRootWindow(const std::string& display);

}  // namespace window_test
