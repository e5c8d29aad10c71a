/*
 * Runs plays as child processes and turns their output into rows. RunPlays is a single loop on one
 * thread: it starts children up to the limit, polls their pipes, and finishes those whose two
 * pipes have both closed. A Child owns its process and the read ends of two pipes. Its constructor
 * forks, Drain collects output, Finish reaps the process and makes the row, and the destructor
 * kills and reaps a process that Finish has not dealt with.
 */
#include "app/BalancePlays.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "app/PlaySignals.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Distinct jobs get distinct names, such as bot-12-3 for level 12 and seed 3, so plays running
// side by side do not share progress.
std::string Name(const PlayJob& job) {
    return job.player + "-" + std::to_string(job.level) + "-" + std::to_string(job.seed);
}

fs::path DataDir(const PlayJob& job, const PlaySettings& settings) {
    return settings.workDir / Name(job);
}

std::string MinutesText(double minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", minutes);
    return text;
}

// The last line of text that is not blank.
std::string LastLine(const std::string& text) {
    std::string last;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find('\n', from);
        // A last line without a newline still counts: its end is taken as the end of the text, and
        // the step past it ends the loop.
        if (to == std::string::npos)
            to = text.size();
        std::string line = text.substr(from, to - from);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            last = std::move(line);
        from = to + 1;
    }
    return last;
}

// What a play said about its failure: its own error line ("deepdrop play: ..."), which
// the usage text may follow, or else the last thing it said.
std::string Reason(const std::string& err) {
    std::size_t from = 0;
    while (from < err.size()) {
        std::size_t to = err.find('\n', from);
        if (to == std::string::npos)
            to = err.size();
        // Both prefixes are 9 characters long. compare stops at the end of the text, so a shorter
        // last line simply does not match.
        if (err.compare(from, 9, "deepdrop ") == 0 || err.compare(from, 9, "deepdrop:") == 0)
            return err.substr(from, to - from);
        from = to + 1;
    }
    return LastLine(err);
}

class Child {
  public:
    Child(const PlayJob& job, const PlaySettings& settings) : job_(job) {
        std::error_code ignored;
        // Progress left behind by an earlier run that was cut off would make this play start from
        // it.
        fs::remove_all(DataDir(job, settings), ignored);
        std::vector<std::string> words{settings.program.string()};
        for (std::string& word : PlayArguments(job, settings))
            words.push_back(std::move(word));
        // The pointers lead into the strings of words, so that list must be complete first: a
        // later push_back could move the strings. The list is built before the fork, so the child
        // allocates nothing, and execv needs the null at its end.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        int out[2];
        int err[2];
        // Without O_CLOEXEC a child started later would inherit these ends, and its copy of a
        // write end would hold this pipe open after its own play had ended. The dup2 copies in the
        // child do not carry the flag, so they survive exec.
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe2");
        if (::pipe2(err, O_CLOEXEC) != 0) {
            // Saved first, because the closes may overwrite errno.
            const int e = errno;
            ::close(out[0]);
            ::close(out[1]);
            throw std::system_error(e, std::generic_category(), "pipe2");
        }
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        pid_ = ::fork();
        // The death signal asks the kernel to kill this child when its parent ends, and it stays
        // set across exec. The last call is reached only if execv fails; its code 127 is what
        // Finish looks for, and _exit skips the exit handlers and stdio buffers copied from the
        // parent.
        if (pid_ == 0) {
            // The child: system calls only, until exec.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (null >= 0)
                ::dup2(null, STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Kept before the closes can change it. The parent must give up its write ends, or its
        // reads would never see the end of the output.
        const int forkError = errno;
        if (null >= 0)
            ::close(null);
        ::close(out[1]);
        ::close(err[1]);
        if (pid_ < 0) {
            ::close(out[0]);
            ::close(err[0]);
            throw std::system_error(forkError, std::generic_category(), "fork");
        }
        outFd_ = out[0];
        errFd_ = err[0];
    }
    ~Child() {
        // This path serves exceptions, such as a failed fork while other plays run; waiting after
        // the kill leaves no zombie behind.
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        CloseFd(outFd_);
        CloseFd(errFd_);
    }
    // A copy would close the same descriptors and kill the same process a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    const PlayJob& Job() const { return job_; }
    bool Open() const { return outFd_ >= 0 || errFd_ >= 0; }
    void AddTo(std::vector<pollfd>& fds) const {
        for (int fd : {outFd_, errFd_})
            if (fd >= 0)
                fds.push_back({fd, POLLIN, 0});
    }
    // Reads what is ready on the descriptor `fd`, if it is one of ours.
    void Drain(int fd) {
        if (fd == outFd_)
            ReadInto(outFd_, out_);
        else if (fd == errFd_)
            ReadInto(errFd_, err_);
    }
    // Asks the play to end without waiting for it; its pipes are still drained and Finish still
    // reaps it.
    void Stop() {
        if (pid_ > 0 && !reaped_)
            ::kill(pid_, SIGTERM);
    }
    // Once both pipes are closed: waits for the exit and makes the row.
    BalanceRow Finish(const PlaySettings& settings) {
        int status = 0;
        // A signal can interrupt the wait with EINTR, in which case it is simply tried again.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // From here on the system may give the same process id to another process, so the
        // destructor and Stop must not signal it.
        reaped_ = true;
        std::error_code ignored;
        fs::remove_all(DataDir(job_, settings), ignored);
        const std::string why = Reason(err_);
        if (WIFSIGNALED(status))
            return FailedRow(job_.level, job_.player, job_.seed,
                             "play was killed by signal " + std::to_string(WTERMSIG(status)) +
                                 (why.empty() ? "" : ": " + why));
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The code alone could be the play's own, so 127 is read as a failed start only when
        // nothing came out on stdout.
        if (code == 127 && out_.empty())
            return FailedRow(job_.level, job_.player, job_.seed,
                             "could not start " + settings.program.string());
        if (code != 0)
            return FailedRow(
                job_.level, job_.player, job_.seed,
                "play exited " + std::to_string(code) + (why.empty() ? "" : ": " + why));
        return RowFromPlayOutput(job_.level, job_.player, job_.seed, out_);
    }

  private:
    static void CloseFd(int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Makes one read of up to 4096 bytes; the rest waits for the next poll. Zero bytes mean the
    // end of the output. EINTR and EAGAIN leave the descriptor open for another try, while other
    // errors close it so a broken pipe cannot keep the play unfinished.
    static void ReadInto(int& fd, std::string& into) {
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            into.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            CloseFd(fd);
    }

    PlayJob job_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
};

}  // namespace

// The words go straight to execv with no shell between, so a folder name with spaces needs no
// quoting.
std::vector<std::string> PlayArguments(const PlayJob& job, const PlaySettings& settings) {
    return {"play",
            "--level",
            std::to_string(job.level),
            "--levels",
            "1",
            "--seed",
            std::to_string(job.seed),
            "--player",
            job.player,
            "--json",
            "--max-minutes",
            MinutesText(settings.maxMinutes),
            "--data-dir",
            DataDir(job, settings).string()};
}

// atOnce must be at least 1 or no play could start; ParseBalanceOptions sees to that.
PlaysOutcome RunPlays(const std::vector<PlayJob>& jobs, const PlaySettings& settings, int atOnce,
                      const std::function<void(int, int, int)>& onProgress) {
    PlaysOutcome outcome;
    std::vector<std::unique_ptr<Child>> running;
    std::size_t next = 0;
    int failed = 0;
    auto report = [&] {
        if (onProgress)
            onProgress(static_cast<int>(outcome.rows.size()), failed,
                       static_cast<int>(running.size()));
    };
    bool stopping = false;
    while (next < jobs.size() || !running.empty()) {
        if (!stopping && StopOnSignals::Requested()) {
            stopping = true;
            outcome.interrupted = true;
            for (auto& child : running)
                child->Stop();
        }
        while (!stopping && next < jobs.size() && static_cast<int>(running.size()) < atOnce) {
            running.push_back(std::make_unique<Child>(jobs[next++], settings));
            report();
        }
        std::vector<pollfd> fds;
        for (const auto& child : running)
            child->AddTo(fds);
        // The wait ends after 200 ms even without output, so a stop request is noticed soon. Drain
        // ignores descriptors that are not its own, so offering one to all the children reaches
        // the right one.
        if (!fds.empty() && ::poll(fds.data(), fds.size(), 200) > 0)
            for (const pollfd& fd : fds)
                if (fd.revents != 0)
                    for (auto& child : running)
                        child->Drain(fd.fd);
        for (auto it = running.begin(); it != running.end();) {
            if ((*it)->Open()) {
                ++it;
                continue;
            }
            BalanceRow row = (*it)->Finish(settings);
            // After a stop, a play that still completed its level or ended in a game over is a
            // true result and stays. Other rows are dropped and not counted as failed, since the
            // stop may have cut them short.
            if (stopping && !row.Completed() && row.result != "gameover") {
                it = running.erase(it);  // stopped by us: not a measurement
                report();
                continue;
            }
            failed += row.Failed() ? 1 : 0;
            outcome.rows.push_back(std::move(row));
            it = running.erase(it);
            report();
        }
    }
    return outcome;
}

}  // namespace app
