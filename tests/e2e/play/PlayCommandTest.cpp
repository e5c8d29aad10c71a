#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::ChildProcessOptions;
using engine::testing::ErrorOutput;
using engine::testing::RunProgram;
using engine::testing::RunResult;
using engine::testing::Words;

class PlayCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("deepdrop_play_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs `deepdrop play` with `args` (words split at spaces), to its end.
    RunResult Play(const std::string& args, const std::string& dataDir = "",
                   ChildProcessOptions options = {}) const {
        std::vector<std::string> argv = {DEEPDROP_BINARY, "play", "--data-dir",
                                         dataDir.empty() ? (dir_ / "data").string() : dataDir};
        for (std::string& word : Words(args))
            argv.push_back(std::move(word));
        return RunProgram(std::move(argv), std::move(options));
    }
    static std::vector<nlohmann::ordered_json> JsonLines(const std::string& text) {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    static std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.push_back(it.key());
        return keys;
    }
    static std::string ReadAll(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int StoredLevel() const { return Stored("CurrentLevel", -1); }
    int Stored(const char* key, int missing) const {
        engine::SqlitePreferenceStore store(dir_ / "data" /
                                            engine::SqlitePreferenceStore::kFileName);
        return store.GetInt(key, missing);
    }

    fs::path dir_;
};

TEST_F(PlayCommandTest, BadOptionsNameTheOptionAndExitTwo) {
    struct Case {
        const char* args;
        const char* named;
    };
    for (const Case& c : {Case{"--levels 0", "--levels"}, Case{"--levels many", "--levels"},
                          Case{"--level -2", "--level"}, Case{"--player cat", "--player"},
                          Case{"--player", "--player"}, Case{"--max-minutes 0", "--max-minutes"},
                          Case{"--seed", "--seed"}, Case{"--consent maybe", "--consent"},
                          Case{"--fast", "--fast"}}) {
        SCOPED_TRACE(c.args);
        RunResult run = Play(c.args);
        EXPECT_EQ(run.status.code, 2);
        EXPECT_THAT(run.err, ::testing::HasSubstr(c.named));
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(PlayCommandTest, PrintsALineOfExactKeysPerLevelThenTheSummaryAndRepeats) {
    const std::string args = "--level 3 --levels 2 --max-minutes 0.1 --json --seed 9";
    RunResult first = Play(args, (dir_ / "a").string());
    RunResult second = Play(args, (dir_ / "b").string());
    ASSERT_EQ(first.status.code, 0) << first.err;
    ASSERT_EQ(second.status.code, 0) << second.err;
    auto lines = JsonLines(first.out);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_THAT(Keys(lines[i]),
                    ::testing::ElementsAre("level", "result", "gameSeconds", "frames", "moves",
                                           "taps", "blocksBroken", "coins", "gems", "power",
                                           "heartsLost", "deepestRow"));
        EXPECT_EQ(lines[i]["level"], 3);
        EXPECT_THAT(lines[i]["result"].get<std::string>(),
                    ::testing::AnyOf("complete", "gameover", "timeout"));
    }
    EXPECT_THAT(Keys(lines[2]),
                ::testing::ElementsAre("levels", "complete", "gameover", "timeout", "wallSeconds"));
    EXPECT_EQ(lines[2]["levels"], 2);
    // Apart from the wall time, a second run prints the same.
    auto again = JsonLines(second.out);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0], lines[0]);
    EXPECT_EQ(again[1], lines[1]);
    again[2].erase("wallSeconds");
    lines[2].erase("wallSeconds");
    EXPECT_EQ(again[2], lines[2]);
}

// The real game, two processes: the bot wins level 0 (its two lessons followed through the
// overlay, the goal broken, the star taken, next pressed), the stored level says 1, and a
// new run without --level goes on there.
TEST_F(PlayCommandTest, ACompletedLevelIsKeptAndTheNextRunGoesOnFromIt) {
    RunResult first = Play("--level 0 --levels 1 --json");
    ASSERT_EQ(first.status.code, 0) << first.err;
    auto lines = JsonLines(first.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["result"], "complete");
    EXPECT_GT(lines[0]["blocksBroken"].get<int>(), 0);
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(Stored("SwipeBlock1", 0), 1) << "the bot followed both lessons";

    RunResult second = Play("--levels 1 --json --max-minutes 0.1");
    ASSERT_EQ(second.status.code, 0) << second.err;
    auto next = JsonLines(second.out);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]["level"], 1);
}

// The consent dialog of a first start, answered through the finger: with yes the level's
// start and completion land in events.jsonl of the data folder, with no (the default)
// nothing is written. Each line of the output stays JSON.
TEST_F(PlayCommandTest, TheConsentAnswerDecidesWhetherTheGamesEventsAreWritten) {
    struct Case {
        const char* args;
        bool written;
    };
    int runs = 0;
    for (const Case& c :
         {Case{"--consent yes", true}, Case{"--consent no", false}, Case{"", false}}) {
        SCOPED_TRACE(c.args);
        const fs::path data = dir_ / ("data" + std::to_string(runs++));
        RunResult run = Play(std::string("--level 0 --levels 1 --json ") + c.args, data.string());
        ASSERT_EQ(run.status.code, 0) << run.err;
        ASSERT_EQ(JsonLines(run.out).size(), 2u);
        const fs::path events = data / "events.jsonl";
        ASSERT_EQ(fs::exists(events), c.written);
        if (!c.written)
            continue;
        std::vector<std::string> names;
        for (const auto& line : JsonLines(ReadAll(events)))
            names.push_back(line["name"]);
        EXPECT_THAT(names, ::testing::ElementsAre("level_start", "level_complete"));
        engine::SqlitePreferenceStore store(data / engine::SqlitePreferenceStore::kFileName);
        EXPECT_EQ(store.GetInt("HouseAdsConsent", -1), 1) << "remembered";
    }
}

// A player who never drags cannot get past the first lesson of level 0: the ball waits
// for the swipe until the level times out. The bot follows the lessons and completes it
// (ACompletedLevelIsKeptAndTheNextRunGoesOnFromIt).
TEST_F(PlayCommandTest, AnIdlePlayerTimesOutOnLevelZeroAndIsWarnedOfTheCeilingOnce) {
    RunResult run = Play("--player idle --level 0 --max-minutes 3 --json");
    ASSERT_EQ(run.status.code, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["result"], "timeout");
    EXPECT_EQ(lines[0]["moves"], 0);
    EXPECT_EQ(lines[0]["blocksBroken"], 0) << "held at the first lesson";
    EXPECT_EQ(Stored("SwipeBlock1", 0), 0);

    // The first damaging level's warning is stored for the runs after it.
    RunResult ceiling = Play("--player idle --level 3 --max-minutes 0.2 --json");
    ASSERT_EQ(ceiling.status.code, 0) << ceiling.err;
    EXPECT_EQ(Stored("CeilingDanger", 0), 1);
}

TEST_F(PlayCommandTest, WithoutJsonPrintsATable) {
    RunResult run = Play("--level 1 --max-minutes 0.05 --player monkey");
    ASSERT_EQ(run.status.code, 0) << run.err;
    EXPECT_THAT(run.out, ::testing::HasSubstr("level"));
    EXPECT_THAT(run.out, ::testing::HasSubstr("1 levels:"));
}

TEST_F(PlayCommandTest, AMonkeyRunEndsEveryLevelAndExitsCleanly) {
    RunResult run = Play("--level 0 --levels 4 --max-minutes 0.5 --json --player monkey --seed 3");
    ASSERT_EQ(run.status.code, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4]["levels"], 4);
}

TEST_F(PlayCommandTest, ATerminationSignalKeepsProgressAndExitsZero) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        ChildProcessOptions options;
        options.signalAfter = {{std::chrono::milliseconds(1500), sig}};
        RunResult run = Play("--level 6 --levels 1000 --json", "", options);
        EXPECT_TRUE(run.status.Succeeded()) << run.status << "\n" << run.err;
        EXPECT_EQ(StoredLevel(), 6);
    }
}

// SIGTERM or SIGINT in the program's first moments met the default action: the handlers
// came only after the store was open and the scenes were registered. A store another copy
// of the game holds locked makes those moments seconds long.
TEST_F(PlayCommandTest, AQuitSignalWhileTheStoreOpensStillExitsZeroWithProgressKept) {
    const fs::path file = dir_ / "data" / engine::SqlitePreferenceStore::kFileName;
    fs::create_directories(file.parent_path());
    {
        engine::SqlitePreferenceStore store(file);
        store.SetInt("CurrentLevel", 6);
        store.Save();
    }
    // Another process holds the lock (so that no descriptor of the file is ours: the game
    // having the file open is then the sign that it runs its own code).
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        sqlite3* lock = nullptr;
        const bool held = sqlite3_open(file.c_str(), &lock) == SQLITE_OK &&
                          sqlite3_exec(lock, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr,
                                       nullptr, nullptr) == SQLITE_OK;
        const char answer = held ? 'y' : 'n';
        [[maybe_unused]] const auto written = ::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    // Lets go of the lock however the test ends.
    struct Holder {
        pid_t pid;
        void Release() {
            if (pid <= 0)
                return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
        ~Holder() { Release(); }
    } lockHolder{holder};
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y') << "the lock could not be taken";
    struct Run {
        const char* what;
        std::vector<std::string> argv;
    };
    const Run runs[] = {
        {"headless",
         {DEEPDROP_BINARY, "--headless", "--frames", "1000000", "--data-dir",
          (dir_ / "data").string()}},
        {"play",
         {DEEPDROP_BINARY, "play", "--levels", "1000", "--data-dir", (dir_ / "data").string()}},
    };
    // The moment: the program has the store's file open and waits for its lock, however
    // slowly the machine started it.
    const auto opensTheStore = [&file](pid_t pid) {
        const fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
        std::error_code error;
        for (const auto& fd : fs::directory_iterator(fds, error)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd.path(), unreadable) == file)
                return true;
        }
        return false;
    };
    for (const Run& run : runs) {
        for (int sig : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(run.what) + " " + std::to_string(sig));
            ChildProcessOptions options;
            options.errors = ErrorOutput::Discard;
            engine::testing::ChildProcess game(run.argv, options);
            bool open = false;
            for (int i = 0; i < 6000 && !open; ++i) {
                open = opensTheStore(game.Pid());
                if (!open)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_TRUE(open) << "the program never opened its store";
            game.Signal(sig);
            const auto status = game.Wait(std::chrono::milliseconds(60000));
            ASSERT_TRUE(status) << "it did not stop";
            EXPECT_TRUE(status->Succeeded()) << *status;
        }
    }
    lockHolder.Release();
    EXPECT_EQ(StoredLevel(), 6);
}

// A store that cannot be written hung the boot for ever; now the game plays, keeps its
// progress in memory and says once why it cannot save.
TEST_F(PlayCommandTest, AStoreThatCannotBeWrittenStillPlaysAndSaysSoOnce) {
    const fs::path notAFolder = dir_ / "file";
    std::ofstream(notAFolder) << "in the way";
    RunResult run = Play("--level 0 --levels 1 --json", (notAFolder / "data").string());
    ASSERT_EQ(run.status.code, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["result"], "complete");
    std::size_t told = 0;
    for (std::size_t at = run.err.find("Progress cannot be saved"); at != std::string::npos;
         at = run.err.find("Progress cannot be saved", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << run.err;
}

}  // namespace
