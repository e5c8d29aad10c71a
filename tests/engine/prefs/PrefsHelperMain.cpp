// A separate process for the preference store tests: it runs the commands that follow
// the store file's name, printing one line per answer. The store opens at the first
// command that uses it, so the commands marked * can set up the process before it does.
//
//   set-int KEY VALUE          set-string KEY VALUE       set-string-size KEY N CHAR
//   get-int KEY DEFAULT        get-string KEY DEFAULT     has KEY           pending
//   read-only                   prints 1 when the store could open its file only for
//                               reading, else 0
//   save                        prints "saved" or "error: <what>"
//   warnings                    prints the number of warnings logged so far, then each
// * limit-file-size BYTES       caps the size of files it writes (disk-full stand-in)
//   unlimit-file-size
// * drop-root                   when run as root, goes on as the user "nobody", so that
//                               file permissions bind; prints "uid <n>" or "error: <what>"
//   hang                        prints "hanging" and waits to be killed
//   crash-loop                  prints "ready <first>", then saves forever, printing
//                               "saved <n>" after each Save returns
//
// Exits 0 when every command ran, 2 on a command it does not know.

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/CrashPattern.h"

namespace {

void Print(const std::string& line) {
    std::string text = line + "\n";
    // Unbuffered, so what was printed before a kill is in the pipe.
    for (std::size_t done = 0; done < text.size();) {
        ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0)
            std::_Exit(3);
        done += static_cast<std::size_t>(n);
    }
}

void SetFileSizeLimit(rlim_t bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

constexpr uid_t kNobody = 65534;

void DropRoot() {
    if (::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            Print(std::string("error: ") + std::strerror(errno));
            return;
        }
        // A changed user makes the process undumpable, which the leak checker's tracer at
        // exit needs it not to be.
        ::prctl(PR_SET_DUMPABLE, 1);
    }
    Print("uid " + std::to_string(::geteuid()));
}

[[noreturn]] void CrashLoop(engine::SqlitePreferenceStore& store) {
    using namespace prefs_test;
    std::int32_t sequence = store.GetInt(CrashIntKey(0), -1) + 1;
    Print("ready " + std::to_string(sequence));
    for (;; ++sequence) {
        for (int key = 0; key < kCrashKeys; ++key) {
            store.SetInt(CrashIntKey(key), sequence);
            store.SetString(CrashStringKey(key), CrashValue(sequence, key));
        }
        store.Save();
        Print("saved " + std::to_string(sequence));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE COMMAND...\n", argv[0]);
        return 2;
    }
    // A write past the file size limit fails with EFBIG instead of killing us.
    ::signal(SIGXFSZ, SIG_IGN);
    engine::LogCapture log;
    std::unique_ptr<engine::SqlitePreferenceStore> opened;
    auto store = [&]() -> engine::SqlitePreferenceStore& {
        if (!opened)
            opened = std::make_unique<engine::SqlitePreferenceStore>(argv[1]);
        return *opened;
    };
    auto arg = [&](int& i) -> std::string {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "missing argument after %s\n", argv[i]);
            std::exit(2);
        }
        return argv[++i];
    };
    for (int i = 2; i < argc; ++i) {
        std::string command = argv[i];
        if (command == "set-int") {
            std::string key = arg(i);
            store().SetInt(key, std::stoi(arg(i)));
        } else if (command == "set-string") {
            std::string key = arg(i);
            store().SetString(key, arg(i));
        } else if (command == "set-string-size") {
            std::string key = arg(i);
            std::size_t size = std::stoul(arg(i));
            store().SetString(key, std::string(size, arg(i).at(0)));
        } else if (command == "get-int") {
            std::string key = arg(i);
            Print(std::to_string(store().GetInt(key, std::stoi(arg(i)))));
        } else if (command == "get-string") {
            std::string key = arg(i);
            Print(store().GetString(key, arg(i)));
        } else if (command == "has") {
            Print(store().HasKey(arg(i)) ? "1" : "0");
        } else if (command == "pending") {
            Print(std::to_string(store().PendingCount()));
        } else if (command == "read-only") {
            Print(store().IsReadOnly() ? "1" : "0");
        } else if (command == "warnings") {
            auto entries = log.Entries();
            Print(std::to_string(entries.size()));
            for (const auto& entry : entries)
                Print(entry.text);
        } else if (command == "drop-root") {
            DropRoot();
        } else if (command == "save") {
            try {
                store().Save();
                Print("saved");
            } catch (const std::exception& error) {
                Print(std::string("error: ") + error.what());
            }
        } else if (command == "limit-file-size") {
            SetFileSizeLimit(std::stoul(arg(i)));
        } else if (command == "unlimit-file-size") {
            SetFileSizeLimit(RLIM_INFINITY);
        } else if (command == "hang") {
            Print("hanging");
            for (;;)
                ::pause();
        } else if (command == "crash-loop") {
            CrashLoop(store());
        } else {
            std::fprintf(stderr, "unknown command %s\n", command.c_str());
            return 2;
        }
    }
    return 0;
}
