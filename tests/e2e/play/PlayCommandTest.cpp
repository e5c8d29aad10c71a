#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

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

    // Runs the binary with `args` (a shell word list); stdout and stderr into files.
    Outcome Play(const std::string& args, const std::string& dataDir = "") {
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        const std::string data = dataDir.empty() ? (dir_ / "data").string() : dataDir;
        const std::string command = std::string(DEEPDROP_BINARY) + " play --data-dir " + data +
                                    " " + args + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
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
    int StoredLevel() const {
        engine::SqlitePreferenceStore store(dir_ / "data" /
                                            engine::SqlitePreferenceStore::kFileName);
        return store.GetInt("CurrentLevel", -1);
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
                          Case{"--max-minutes 0", "--max-minutes"}, Case{"--seed", "--seed"},
                          Case{"--fast", "--fast"}}) {
        SCOPED_TRACE(c.args);
        Outcome run = Play(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, ::testing::HasSubstr(c.named));
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(PlayCommandTest, PrintsALineOfExactKeysPerLevelThenTheSummaryAndRepeats) {
    const std::string args = "--level 3 --levels 2 --max-minutes 0.1 --json --seed 9";
    Outcome first = Play(args, (dir_ / "a").string());
    Outcome second = Play(args, (dir_ / "b").string());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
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

// The real game, two processes: the bot wins level 0 (the goal broken, the star taken,
// next pressed), the stored level says 1, and a new run without --level goes on there.
TEST_F(PlayCommandTest, ACompletedLevelIsKeptAndTheNextRunGoesOnFromIt) {
    Outcome first = Play("--level 0 --levels 1 --json");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto lines = JsonLines(first.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["result"], "complete");
    EXPECT_GT(lines[0]["blocksBroken"].get<int>(), 0);
    EXPECT_EQ(StoredLevel(), 1);

    Outcome second = Play("--levels 1 --json --max-minutes 0.1");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto next = JsonLines(second.out);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]["level"], 1);
}

TEST_F(PlayCommandTest, WithoutJsonPrintsATable) {
    Outcome run = Play("--level 1 --max-minutes 0.05 --player monkey");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, ::testing::HasSubstr("level"));
    EXPECT_THAT(run.out, ::testing::HasSubstr("1 levels:"));
}

TEST_F(PlayCommandTest, AMonkeyRunEndsEveryLevelAndExitsCleanly) {
    Outcome run = Play("--level 0 --levels 4 --max-minutes 0.5 --json --player monkey --seed 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4]["levels"], 4);
}

TEST_F(PlayCommandTest, ATerminationSignalKeepsProgressAndExitsZero) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string data = (dir_ / "data").string();
            ::freopen("/dev/null", "w", stdout);
            ::execl(DEEPDROP_BINARY, DEEPDROP_BINARY, "play", "--data-dir", data.c_str(), "--level",
                    "6", "--levels", "1000", "--json", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(1500 * 1000);
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(StoredLevel(), 6);
    }
}

}  // namespace
