// The headless runner as a user starts it: the real binary, its exit code and its help.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace {

using engine::testing::ChildProcessOptions;
using engine::testing::ErrorOutput;
using engine::testing::RunProgram;
using engine::testing::RunResult;
using engine::testing::Words;

// The binary with `arguments`, its stderr mixed into its stdout as a terminal shows them.
RunResult RunGame(const std::string& arguments) {
    // The binary's path is put in front of the words because RunProgram takes a whole argv,
    // program first.
    std::vector<std::string> argv = Words(arguments);
    argv.insert(argv.begin(), DEEPDROP_BINARY);
    ChildProcessOptions options;
    // Tests search one string, run.out, for messages, whichever stream the binary wrote them to.
    options.errors = ErrorOutput::IntoStdout;
    return RunProgram(std::move(argv), std::move(options));
}

class HeadlessRunTest : public ::testing::Test {
  protected:
    // The process id keeps test processes that run side by side out of each other's directory.
    // Tests within one process get the same path again, so TearDown has to empty it for the next
    // one.
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("deepdrop-headless-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }
    std::string DataDir() const { return "--data-dir " + dataDir_.string(); }

    std::filesystem::path dataDir_;
};

TEST_F(HeadlessRunTest, RunsTheBootSceneForNFramesAndExitsZero) {
    // The first run starts from an empty directory and must leave a preferences file there. The
    // second run then starts with that file already present, and with a scene named instead of the
    // default.
    RunResult run = RunGame("--headless --frames 120 " + DataDir());
    EXPECT_EQ(run.status.code, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "prefs.sqlite3"));
    EXPECT_EQ(RunGame("--headless --frames 5 --scene BlockScene " + DataDir()).status.code, 0);
}

TEST_F(HeadlessRunTest, ExplainsItselfAndRefusesBadArguments) {
    RunResult help = RunGame("--help");
    EXPECT_EQ(help.status.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("--frames N"), std::string::npos);

    // In order: a negative count, headless without a frame count, an unknown flag and a count that
    // is not a number. Each must exit with 2, not merely with a nonzero code, and print the
    // program's prefix.
    for (const char* bad : {"--frames -3 --headless", "--headless", "--bogus", "--frames x"}) {
        RunResult run = RunGame(std::string(bad) + " " + DataDir());
        EXPECT_EQ(run.status.code, 2) << bad;
        EXPECT_NE(run.out.find("deepdrop:"), std::string::npos) << bad;
    }
    // Here the arguments are well formed and only the scene is unknown, so the message has to name
    // it.
    RunResult unknownScene = RunGame("--headless --frames 1 --scene Nowhere " + DataDir());
    EXPECT_EQ(unknownScene.status.code, 2);
    EXPECT_NE(unknownScene.out.find("Nowhere"), std::string::npos);
}

}  // namespace
