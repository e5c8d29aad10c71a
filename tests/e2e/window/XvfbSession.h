#pragma once
// What the window tests need around the program: a virtual X server of their own
// (Xvfb, on a display number it picks itself), the game's state reports read line by
// line from its stdout (the game runs through tests/support/ChildProcess.h), and a
// polite close of a window (WM_DELETE_WINDOW, as a window manager sends it).

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ChildProcess.h"

namespace window_test {

using Json = nlohmann::json;
using std::chrono::milliseconds;

using engine::testing::ChildProcess;
using engine::testing::ChildProcessOptions;
using engine::testing::ErrorOutput;
using engine::testing::ExitStatus;
using engine::testing::RunProgram;
using engine::testing::RunResult;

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
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
    std::string why_;
};

// The game's state reports: every line of stdout that is a JSON object with a "frame".
class StateReports {
  public:
    explicit StateReports(ChildProcess& game) : game_(game) {}

    // Reads reports until one satisfies `holds`; none when the deadline passes or the
    // game's output ends. Every report read is kept.
    std::optional<Json> WaitFor(const std::function<bool(const Json&)>& holds,
                                milliseconds timeout);
    // The same, but a report already read counts too: for a state that a slow machine
    // may pass before its next report (the boot scene, gone in a second of game time).
    std::optional<Json> SeenOrWaitFor(const std::function<bool(const Json&)>& holds,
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
// The size the X server gives the window now (what is really on screen, whatever SDL
// believes); none when the display cannot be opened or the window is gone.
std::optional<std::pair<int, int>> RealWindowSize(const std::string& display, unsigned long window);
// Gives the keyboard focus to the root window, away from every other (as clicking on the
// desktop would). Returns false when the display cannot be opened.
bool FocusRootWindow(const std::string& display);

// The environment the game and the tools run in on `display`: X11 only, OpenAL's null
// output (no sound card in CI), leak checks off.
std::map<std::string, std::string> GameEnvironment(const std::string& display);
// Starts the game on `display` with --report-state, its saves in `dataDir` and its errors
// written to `errorFile`, then `arguments`.
std::unique_ptr<ChildProcess> StartGameOn(const std::string& display,
                                          const std::filesystem::path& dataDir,
                                          const std::filesystem::path& errorFile,
                                          std::vector<std::string> arguments);
// A tool on the display (xdotool), to its end.
RunResult RunOnDisplay(const std::string& display, std::vector<std::string> argv);

}  // namespace window_test
