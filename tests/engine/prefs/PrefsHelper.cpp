#include "tests/engine/prefs/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace prefs_test {

std::string HelperPath() {
    return DEEPDROP_PREFS_HELPER;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> argvStrings;
    argvStrings.push_back(program);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argvStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int rc = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        throw std::system_error(rc, std::generic_category(), "posix_spawn " + program);
    }
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (!status_) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    if (out_ >= 0)
        ::close(out_);
}

bool ChildProcess::Fill(std::chrono::milliseconds timeout) {
    if (eof_)
        return false;
    pollfd fd{out_, POLLIN, 0};
    int ready = ::poll(&fd, 1, static_cast<int>(timeout.count()));
    if (ready <= 0)
        return false;
    char chunk[4096];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto newline = buffer_.find('\n'); newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        if (eof_)
            return std::nullopt;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        Fill(left);
    }
}

std::vector<std::string> ChildProcess::ReadRemainingLines() {
    while (!eof_)
        Fill(std::chrono::milliseconds(60000));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t newline; (newline = buffer_.find('\n', start)) != std::string::npos;
         start = newline + 1)
        lines.push_back(buffer_.substr(start, newline - start));
    // A last line without its newline was cut off mid-write; it does not count.
    buffer_.clear();
    return lines;
}

void ChildProcess::Kill(int signal) {
    if (!status_)
        ::kill(pid_, signal);
}

int ChildProcess::Wait() {
    if (!status_) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        status_ = status;
    }
    return *status_;
}

bool RunResult::ExitedCleanly() const {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

RunResult RunHelper(const std::vector<std::string>& args) {
    ChildProcess child(HelperPath(), args);
    RunResult result;
    result.lines = child.ReadRemainingLines();
    result.status = child.Wait();
    return result;
}

}  // namespace prefs_test
