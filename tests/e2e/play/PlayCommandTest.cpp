/*
 * Runs the built `deepdrop play` command as a child process and checks what a caller can observe:
 * exit code, standard output and error, and the files left in the data folder. Each test gets its
 * own temporary folder, and runs that name no data folder share one inside it, which is how
 * progress carries from one run to the next. JSON output is parsed line by line, one object per
 * level followed by a summary. Stored values are read back by opening the preference database once
 * the child has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::ChildProcessOptions;
using engine::testing::RunProgram;
using engine::testing::RunResult;
using engine::testing::Words;

class PlayCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folders. Anything left under the same name is removed, so each test starts with no saved
        // progress.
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
        // An empty `dataDir` means the `data` folder under dir_, the one Stored reads. A test that
        // passes its own folder has to open that store itself.
        std::vector<std::string> argv = {DEEPDROP_BINARY, "play", "--data-dir",
                                         dataDir.empty() ? (dir_ / "data").string() : dataDir};
        for (std::string& word : Words(args))
            argv.push_back(std::move(word));
        return RunProgram(std::move(argv), std::move(options));
    }
    // A line that is not JSON makes parse throw, which fails the test, so calling this also checks
    // that nothing else was printed among the lines. Empty text gives an empty list.
    static std::vector<nlohmann::ordered_json> JsonLines(const std::string& text) {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // Keys come in the order they were printed, because ordered_json keeps insertion order; the
    // plain json type would sort them and hide a change of order.
    static std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.push_back(it.key());
        return keys;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string ReadAll(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A missing key gives -1, so a stored level 0 can be told from no stored level.
    int StoredLevel() const { return Stored("CurrentLevel", -1); }
    // Opens the database anew on each call, so it sees what the latest run wrote. `missing` is
    // returned when the key was never stored.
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
    // Covers values out of range (0 levels, level -2), values of the wrong kind (`many`, `cat`,
    // `maybe`), options with their value left off, and an unknown option.
    for (const Case& c : {Case{"--levels 0", "--levels"}, Case{"--levels many", "--levels"},
                          Case{"--level -2", "--level"}, Case{"--player cat", "--player"},
                          Case{"--player", "--player"}, Case{"--max-minutes 0", "--max-minutes"},
                          Case{"--seed", "--seed"}, Case{"--consent maybe", "--consent"},
                          Case{"--fast", "--fast"}}) {
        SCOPED_TRACE(c.args);
        RunResult run = Play(c.args);
        EXPECT_EQ(run.status.code, 2);
        EXPECT_THAT(run.err, ::testing::HasSubstr(c.named));
        // The complaint belongs on standard error; standard output stays empty even when the run
        // is refused.
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(PlayCommandTest, PrintsALineOfExactKeysPerLevelThenTheSummaryAndRepeats) {
    const std::string args = "--level 3 --levels 2 --max-minutes 0.1 --json --seed 9";
    // Each run has a data folder of its own, so the second cannot start from preferences the first
    // one saved.
    RunResult first = Play(args, (dir_ / "a").string());
    RunResult second = Play(args, (dir_ / "b").string());
    ASSERT_EQ(first.status.code, 0) << first.err;
    ASSERT_EQ(second.status.code, 0) << second.err;
    auto lines = JsonLines(first.out);
    // Two level lines and the summary.
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_THAT(Keys(lines[i]),
                    ::testing::ElementsAre("level", "result", "gameSeconds", "frames", "moves",
                                           "taps", "blocksBroken", "coins", "gems", "power",
                                           "heartsLost", "deepestRow"));
        // With `--level` given, both lines say 3: the level is played again rather than followed
        // by the next one.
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
    // Wall time differs between runs of the same seed, so it is taken out of both summaries before
    // they are compared.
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

    // Same data folder as the first run and no `--level`, so the starting level can only come from
    // what was stored. A short time limit is enough, since the result of this level is not
    // checked.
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
        // Every case gets a new folder (data0, data1, data2), so each is a first start and an
        // earlier answer cannot carry over.
        const fs::path data = dir_ / ("data" + std::to_string(runs++));
        RunResult run = Play(std::string("--level 0 --levels 1 --json ") + c.args, data.string());
        ASSERT_EQ(run.status.code, 0) << run.err;
        // One level line and the summary; JsonLines would throw on any other text in between.
        ASSERT_EQ(JsonLines(run.out).size(), 2u);
        const fs::path events = data / "events.jsonl";
        ASSERT_EQ(fs::exists(events), c.written);
        if (!c.written)
            continue;
        std::vector<std::string> names;
        for (const auto& line : JsonLines(ReadAll(events)))
            names.push_back(line["name"]);
        // Exactly these two events in this order, so an extra or repeated event fails as well.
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
    // The lesson's key is read with 0 as the fallback, so this holds whether it was never written
    // or was stored as 0.
    EXPECT_EQ(Stored("SwipeBlock1", 0), 0);

    // The first damaging level's warning is stored for the runs after it.
    RunResult ceiling = Play("--player idle --level 3 --max-minutes 0.2 --json");
    ASSERT_EQ(ceiling.status.code, 0) << ceiling.err;
    EXPECT_EQ(Stored("CeilingDanger", 0), 1);
}

// The time limit is tiny because only the form of the output matters here: a heading and a closing
// summary for the one level played.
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
    // Four level lines and the summary. No result is checked, since random play may end a level in
    // any way.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4]["levels"], 4);
}

TEST_F(PlayCommandTest, ATerminationSignalKeepsProgressAndExitsZero) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        ChildProcessOptions options;
        // A thousand levels give the run far more work than fits in 1.5 seconds, so the signal
        // arrives while it is still playing.
        options.signalAfter = {{std::chrono::milliseconds(1500), sig}};
        RunResult run = Play("--level 6 --levels 1000 --json", "", options);
        EXPECT_TRUE(run.status.Succeeded()) << run.status << "\n" << run.err;
        // An absent key would read as -1, so 6 shows that the level was written to the store.
        EXPECT_EQ(StoredLevel(), 6);
    }
}

}  // namespace
