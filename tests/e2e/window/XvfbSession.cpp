#include "tests/e2e/window/XvfbSession.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace window_test {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> all;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto eq = text.find('=');
        if (eq != std::string::npos)
            all[text.substr(0, eq)] = text.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty())
            all.erase(name);
        else
            all[name] = value;
    }
    std::vector<std::string> merged;
    for (const auto& [name, value] : all)
        merged.push_back(name + "=" + value);
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Forks and execs; the child's stdout goes to `outWrite` (or /dev/null when -1), its
// stderr to `stderrFd` (or /dev/null), and `keepFd` stays open in it.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int outWrite, int stderrFd,
            int keepFd = -1) {
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // A test that dies leaves no X server or game behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(outWrite >= 0 ? outWrite : null, STDOUT_FILENO);
    dup2(stderrFd >= 0 ? stderrFd : null, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
}

std::optional<ExitStatus> Reap(pid_t pid, bool block) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, block ? 0 : WNOHANG);
    if (done != pid)
        return std::nullopt;
    ExitStatus result;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        why_ = "cannot make a pipe";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen,
                  "-nolisten", "tcp", "-noreset"},
                 MergedEnvironment({}), -1, -1, pipeFds[1]);
    close(pipeFds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{pipeFds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
        const int left = static_cast<int>(
            std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count());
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
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Reap(pid_, true);
            pid_ = -1;
        }
        return;
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 50 && !Reap(pid_, false); ++i)
        std::this_thread::sleep_for(milliseconds(20));
    kill(pid_, SIGKILL);
    Reap(pid_, true);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& stderrFile) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = Spawn(argv, MergedEnvironment(environment), pipeFds[1], err);
    close(pipeFds[1]);
    if (err >= 0)
        close(err);
    out_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        Reap(pid_, true);
    }
    if (out_ >= 0)
        close(out_);
}

std::optional<std::string> ChildProcess::ReadLine(milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        if (ended_ || out_ < 0)
            return std::nullopt;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0)
            ended_ = true;
        else
            buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void ChildProcess::Signal(int signal) const {
    if (pid_ > 0 && !status_)
        kill(pid_, signal);
}

ExitStatus ChildProcess::Wait(milliseconds timeout) {
    if (status_)
        return *status_;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Keep the pipe flowing, so a child writing its last reports never blocks.
        if (auto status = Reap(pid_, false)) {
            status_ = status;
            return *status_;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return {};
}

ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& environment,
                         milliseconds timeout) {
    ProgramResult result;
    ChildProcess child(argv, environment, "/dev/null");
    const auto deadline = Clock::now() + timeout;
    while (auto line = child.ReadLine(std::chrono::duration_cast<milliseconds>(
               std::max(deadline - Clock::now(), Clock::duration(milliseconds(1))))))
        result.output += *line + "\n";
    result.status = child.Wait(std::chrono::duration_cast<milliseconds>(
        std::max(deadline - Clock::now(), Clock::duration(milliseconds(1)))));
    return result;
}

std::optional<Json> StateReports::WaitFor(const std::function<bool(const Json&)>& holds,
                                          milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const auto line = game_.ReadLine(left);
        if (!line)
            return std::nullopt;
        Json report = Json::parse(*line, nullptr, false);
        if (!report.is_object() || !report.contains("frame"))
            continue;  // the game's log lines share stdout
        all_.push_back(report);
        if (holds(report))
            return report;
    }
}

void StateReports::Drain() {
    WaitFor([](const Json&) { return false; }, milliseconds(2000));
}

std::optional<Json> StateReports::Last() const {
    if (all_.empty())
        return std::nullopt;
    return all_.back();
}

bool RequestWindowClose(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
    return true;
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

}  // namespace window_test
