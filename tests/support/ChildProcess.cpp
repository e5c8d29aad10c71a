/*
 * Starts a program with fork and exec, collects its output through pipes and reports how it ended.
 * The constructor prepares arguments, environment and descriptors before the fork. From then on
 * Pump is the one place that reads the pipes and Reap the one place that collects the exit status;
 * the reading and waiting methods are loops around these two, bounded by a deadline where a
 * timeout is given. A descriptor of -1 marks a stream that has ended, and an empty status_ a child
 * not yet reaped. RunProgram puts it all together for a complete run.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace engine::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Descriptors of ours that no child should inherit are made close-on-exec.
int OpenOrThrow(const char* path, int flags) {
    const int fd = ::open(path, flags | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), std::string("open ") + path);
    return fd;
}

void PipeOrThrow(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
}

std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    // The map holds one entry per name, so a change replaces the inherited value rather than
    // adding a second one. Entries are split at the first '=', which leaves a value free to
    // contain more of them.
    std::map<std::string, std::string> all;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (const auto eq = text.find('='); eq != std::string::npos)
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

// The file exec will run: a name without a slash is looked up in the child's PATH.
// Empty when there is none (the child then exits 127).
std::string ProgramPath(const std::string& program, const std::vector<std::string>& environment) {
    if (program.find('/') != std::string::npos)
        return program;
    std::string path = "/usr/local/bin:/usr/bin:/bin";
    for (const auto& entry : environment)
        if (entry.rfind("PATH=", 0) == 0)
            path = entry.substr(5);
    // The comparison is <= so that an empty last entry counts too. For "/bin:" the second round
    // starts at 5, the size of the path, and yields ".", the current directory, as an empty PATH
    // entry means.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// The pointers lead into the strings themselves, so the vector passed in must stay alive and
// unchanged until exec. The null at the end is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

ExitStatus FromWaitStatus(int status) {
    ExitStatus result;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

milliseconds Left(Clock::time_point deadline) {
    // Rounding up means 0 comes back only once the deadline is reached: 0.4 ms left gives 1. The
    // lower bound matters because poll takes a negative timeout as "wait forever".
    return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(deadline - Clock::now()));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
    if (status.exited)
        return out << "exit " << status.code;
    if (status.signal)
        return out << "signal " << status.signal;
    return out << "still running";
}

ChildProcess::ChildProcess(std::vector<std::string> argv, ChildProcessOptions options) {
    std::vector<std::string> environment = Environment(options.environment);
    // The lookup needs the child's environment, so that is built first. An empty argv gives an
    // empty program, which ends in exit code 127 like one that is not found.
    const std::string program = argv.empty() ? std::string() : ProgramPath(argv[0], environment);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);

    int outPipe[2];
    PipeOrThrow(outPipe);
    int errPipe[2] = {-1, -1};
    int errTarget = -1;
    // Opened for reading and writing, since it serves as stdin and, with Discard, as stderr too.
    const int null = OpenOrThrow("/dev/null", O_RDWR);
    switch (options.errors) {
        case ErrorOutput::Capture:
            PipeOrThrow(errPipe);
            errTarget = errPipe[1];
            break;
        case ErrorOutput::IntoStdout:
            errTarget = outPipe[1];
            break;
        case ErrorOutput::File:
            errTarget = OpenOrThrow(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
            break;
        case ErrorOutput::Discard:
            errTarget = null;
            break;
    }
    const int keep = options.keepOpen;
    const pid_t parent = ::getpid();

    pid_ = ::fork();
    if (pid_ == 0) {
        // The child: system calls only, until exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)  // the test died before the line above
            ::_exit(127);
        ::dup2(null, STDIN_FILENO);
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errTarget, STDERR_FILENO);
        // Runs after the dup2 calls, when the originals are no longer needed, and also closes
        // descriptors that were opened without close-on-exec.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keep)
                ::close(fd);
        // Clears close-on-exec, which would otherwise close the kept descriptor at exec.
        if (keep >= 0)
            ::fcntl(keep, F_SETFD, 0);
        // execve returns only when it fails, and then control falls to _exit. Unlike exit, that
        // neither flushes the copied stdio buffers nor runs the test process's exit handlers.
        if (!program.empty())
            ::execve(program.c_str(), args.data(), envp.data());
        ::_exit(127);
    }
    // Saved at once, because the close calls below may overwrite errno.
    const int forkError = errno;
    ::close(outPipe[1]);
    // The parent has to give up its write ends: a pipe reports its end only when no writer is
    // left.
    if (errPipe[1] >= 0)
        ::close(errPipe[1]);
    // Only File has a descriptor of its own here. In the other cases errTarget is a second name
    // for one that is closed separately, and must not be closed twice.
    if (options.errors == ErrorOutput::File)
        ::close(errTarget);
    ::close(null);
    out_.fd = outPipe[0];
    err_.fd = errPipe[0];
    // A constructor that throws gets no destructor call, so the read ends are closed here.
    if (pid_ < 0) {
        ::close(out_.fd);
        if (err_.fd >= 0)
            ::close(err_.fd);
        throw std::system_error(forkError, std::generic_category(), "fork");
    }
}

ChildProcess::~ChildProcess() {
    if (!status_) {
        ::kill(pid_, SIGKILL);
        Reap(true);
    }
    for (Stream* stream : {&out_, &err_})
        if (stream->fd >= 0)
            ::close(stream->fd);
}

bool ChildProcess::Pump(milliseconds timeout) {
    pollfd fds[2];
    Stream* streams[2];
    nfds_t count = 0;
    for (Stream* stream : {&out_, &err_}) {
        if (stream->fd >= 0) {
            // Ended streams are left out, so fds and streams are filled side by side and index i
            // means the same stream in both.
            fds[count] = {stream->fd, POLLIN, 0};
            streams[count++] = stream;
        }
    }
    if (count == 0)
        return false;
    int ready = ::poll(fds, count, static_cast<int>(timeout.count()));
    // An interrupted poll counts as progress, so the callers go round again and check their
    // deadline.
    if (ready < 0 && errno == EINTR)
        return true;
    if (ready <= 0)
        return false;
    for (nfds_t i = 0; i < count; ++i) {
        // Any event leads to a read, not just POLLIN: a pipe whose writers are gone may report
        // only POLLHUP, and the read then returns 0 for the end.
        if (!fds[i].revents)
            continue;
        char chunk[4096];
        const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
        if (n > 0) {
            streams[i]->text.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            ::close(streams[i]->fd);
            streams[i]->fd = -1;
        }
    }
    return true;
}

bool ChildProcess::Reap(bool block) {
    if (status_)
        return true;
    int status = 0;
    pid_t done;
    // With WNOHANG, waitpid returns 0 while the child runs, which is not pid_ and so gives false.
    while ((done = ::waitpid(pid_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done != pid_)
        return false;
    status_ = FromWaitStatus(status);
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // What has already been read is searched before the time is checked, so a timeout of 0
        // still hands out buffered lines. ReadRemainingLines relies on this.
        if (const auto newline = out_.text.find('\n'); newline != std::string::npos) {
            std::string line = out_.text.substr(0, newline);
            out_.text.erase(0, newline + 1);
            return line;
        }
        if (out_.fd < 0)
            return std::nullopt;
        const milliseconds left = Left(deadline);
        if (left.count() == 0)
            return std::nullopt;
        Pump(left);
    }
}

void ChildProcess::Drain(milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while ((out_.fd >= 0 || err_.fd >= 0) && Left(deadline).count() > 0)
        Pump(Left(deadline));
}

std::vector<std::string> ChildProcess::ReadRemainingLines(milliseconds timeout) {
    Drain(timeout);
    std::vector<std::string> lines;
    while (auto line = ReadLine(milliseconds(0)))
        lines.push_back(std::move(*line));
    out_.text.clear();
    return lines;
}

void ChildProcess::Signal(int signal) const {
    // Once reaped, the pid may be given to another process, so no signal may go to it any more.
    if (!status_)
        ::kill(pid_, signal);
}

std::optional<ExitStatus> ChildProcess::Wait(milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!Reap(false)) {
        const milliseconds left = Left(deadline);
        if (left.count() == 0)
            return std::nullopt;
        // Keep the pipes flowing; once they have ended, check again shortly.
        const milliseconds slice = std::min(left, milliseconds(10));
        // With both pipes ended Pump returns at once, and without the sleep this loop would spin.
        if (!Pump(slice) && out_.fd < 0 && err_.fd < 0)
            std::this_thread::sleep_for(slice);
    }
    return status_;
}

ExitStatus ChildProcess::Wait() {
    while (!Reap(false)) {
        // With both pipes ended there is nothing left to read: block.
        if (!Pump(milliseconds(10)) && out_.fd < 0 && err_.fd < 0)
            Reap(true);
    }
    return *status_;
}

std::vector<std::string> RunResult::OutLines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t newline; (newline = out.find('\n', start)) != std::string::npos;
         start = newline + 1)
        lines.push_back(out.substr(start, newline - start));
    // A last line without a newline is kept here: "a\nb" gives a and b, while "a\n" gives only a.
    if (start < out.size())
        lines.push_back(out.substr(start));
    return lines;
}

RunResult RunProgram(std::vector<std::string> argv, ChildProcessOptions options) {
    const auto start = Clock::now();
    // Read out now, because options is moved into the child below.
    const auto timeout = options.timeout;
    auto signal = options.signalAfter;
    ChildProcess child(std::move(argv), std::move(options));
    RunResult result;
    for (;;) {
        // Each wait lasts a second at most, cut down to whichever comes first, the signal or the
        // timeout. With a signal at 200 ms and a timeout at 500 ms, the first wait ends by 200
        // and, after the signal, the next by 500.
        milliseconds slice(1000);
        if (signal) {
            const auto at = start + signal->after;
            if (Clock::now() >= at) {
                child.Signal(signal->signal);
                // Cleared so that the signal is sent once; the next round then has only the
                // timeout to watch.
                signal.reset();
                continue;
            }
            slice = std::min(slice, Left(at));
        }
        if (timeout) {
            const milliseconds left = Left(start + *timeout);
            if (left.count() == 0) {
                child.Signal(SIGKILL);
                result.timedOut = true;
                result.status = child.Wait();
                break;
            }
            slice = std::min(slice, left);
        }
        if (auto status = child.Wait(slice)) {
            result.status = *status;
            break;
        }
    }
    // The pipes end with the child, unless it left a descendant holding them.
    child.Drain(milliseconds(1000));
    result.out = child.Stdout();
    result.err = child.Stderr();
    return result;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    // Extraction skips runs of whitespace, tabs and newlines included, so no empty words arise.
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

}  // namespace engine::testing
