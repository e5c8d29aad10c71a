/*
 * Runs a private X server for window tests, starts the game on it, and reads the game's state back
 * as JSON lines. The display string of a started server is what ties the parts together: the
 * launchers put it in the child's environment, and the Xlib helpers connect to it. Those helpers
 * open and close a connection per call, so they keep no state between calls. Reports are taken
 * from the game's stdout once and stored in one list, which later searches read again.
 */
#include "tests/e2e/window/XvfbSession.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace window_test {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

// Ends with exactly one of display_ and why_ filled, which is what Running() relies on.
XvfbServer::XvfbServer(int width, int height) {
    int pipeFds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; keepOpen names the
    // write end as the one Xvfb needs, under the same number as -displayfd.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        why_ = "cannot make a pipe";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    ChildProcessOptions options;
    options.errors = ErrorOutput::Discard;
    options.keepOpen = pipeFds[1];
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                 screen, "-nolisten", "tcp", "-noreset"},
        options);
    // The parent's copy of the write end has to go: while it is open, a dead Xvfb would give no
    // end of file and the loop would sit out its 15 seconds.
    close(pipeFds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{pipeFds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    // Collects one byte at a time up to the newline, so "99\n" becomes display ":99". Each poll
    // gets only the time left, so slow output cannot stretch the total.
    while (Clock::now() < deadline) {
        const int left = static_cast<int>(
            std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count());
        // At least 1 ms, since the deadline may pass after the loop's test and poll takes a
        // negative timeout as "wait for ever".
        if (poll(&p, 1, std::max(left, 1)) <= 0)
            break;
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        why_ = "Xvfb did not start (is the xvfb package installed?)";
        server_.reset();  // killed, if it runs at all
        return;
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    // Null after a failed start, when there is nothing to stop.
    if (!server_)
        return;
    server_->Signal(SIGTERM);
    server_->Wait(milliseconds(1000));  // else the ChildProcess kills it
}

std::optional<Json> StateReports::WaitFor(const std::function<bool(const Json&)>& holds,
                                          milliseconds timeout) {
    // One deadline for the whole call: reports that do not match use up the time instead of
    // renewing it.
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const auto line = game_.ReadLine(left);
        if (!line)
            return std::nullopt;
        // With exceptions off, text that is not JSON gives a discarded value, for which
        // is_object() is false.
        Json report = Json::parse(*line, nullptr, false);
        if (!report.is_object() || !report.contains("frame"))
            continue;  // the game's log lines share stdout
        // Kept before the test, so the matching report is also in All() and Last().
        all_.push_back(report);
        if (holds(report))
            return report;
    }
}

std::optional<Json> StateReports::SeenOrWaitFor(const std::function<bool(const Json&)>& holds,
                                                milliseconds timeout) {
    // Oldest first: of several matches the earliest is returned, even if later reports no longer
    // satisfy it.
    for (const Json& report : all_)
        if (holds(report))
            return report;
    return WaitFor(holds, timeout);
}

void StateReports::Drain() {
    // A condition that never holds makes WaitFor store everything until the output ends or two
    // seconds pass.
    WaitFor([](const Json&) { return false; }, milliseconds(2000));
}

std::optional<Json> StateReports::Last() const {
    if (all_.empty())
        return std::nullopt;
    return all_.back();
}

// True means that the request was sent; the program may still take its time to close, or decline.
bool RequestWindowClose(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as longs, also where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever events it selected.
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
    return true;
}

std::optional<std::pair<int, int>> RealWindowSize(const std::string& display,
                                                  unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return std::nullopt;
    XWindowAttributes attributes{};
    const bool known = XGetWindowAttributes(x, window, &attributes) != 0;
    XCloseDisplay(x);
    if (!known)
        return std::nullopt;
    return std::pair<int, int>{attributes.width, attributes.height};
}

bool FocusRootWindow(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XSetInputFocus(x, DefaultRootWindow(x), RevertToPointerRoot, CurrentTime);
    XFlush(x);
    XCloseDisplay(x);
    return true;
}

std::map<std::string, std::string> GameEnvironment(const std::string& display) {
    // getenv gives null for an unset variable, which must not reach std::string. Our option goes
    // last so that it wins over an earlier one: "detect_leaks=1" becomes
    // "detect_leaks=1:detect_leaks=0".
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {{"DISPLAY", display},
            {"WAYLAND_DISPLAY", ""},
            {"SDL_VIDEODRIVER", "x11"},
            {"ALSOFT_DRIVERS", "null"},
            // Memory errors still abort the sanitised game, but leak checking is off: the GL
            // and sound libraries it loads and unloads leave a few bytes at exit under stacks
            // the sanitiser can no longer name.
            {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
}

std::unique_ptr<ChildProcess> StartGameOn(const std::string& display,
                                          const std::filesystem::path& dataDir,
                                          const std::filesystem::path& errorFile,
                                          std::vector<std::string> arguments) {
    std::vector<std::string> argv = {DEEPDROP_BINARY, "--report-state", "--data-dir",
                                     dataDir.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcessOptions options;
    options.environment = GameEnvironment(display);
    // Errors go to a file so that they stay out of the stdout that StateReports parses.
    options.errors = ErrorOutput::File;
    options.errorFile = errorFile;
    return std::make_unique<ChildProcess>(argv, options);
}

RunResult RunOnDisplay(const std::string& display, std::vector<std::string> argv) {
    ChildProcessOptions options;
    options.environment = GameEnvironment(display);
    options.errors = ErrorOutput::Discard;
    options.timeout = milliseconds(10000);
    return RunProgram(std::move(argv), options);
}

}  // namespace window_test
