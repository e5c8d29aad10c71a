// The headless runner as a user starts it: the real binary, its exit code and its help.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult RunGame(const std::string& arguments) {
    std::string command = std::string(DEEPDROP_BINARY) + " " + arguments + " 2>&1";
    RunResult run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class HeadlessRunTest : public ::testing::Test {
  protected:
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
    RunResult run = RunGame("--headless --frames 120 " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "prefs.sqlite3"));
    EXPECT_EQ(RunGame("--headless --frames 5 --scene BlockScene " + DataDir()).exitCode, 0);
}

TEST_F(HeadlessRunTest, ExplainsItselfAndRefusesBadArguments) {
    RunResult help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("--frames N"), std::string::npos);

    for (const char* bad : {"--frames -3 --headless", "--headless", "--bogus", "--frames x"}) {
        RunResult run = RunGame(std::string(bad) + " " + DataDir());
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.output.find("deepdrop:"), std::string::npos) << bad;
    }
    RunResult unknownScene = RunGame("--headless --frames 1 --scene Nowhere " + DataDir());
    EXPECT_EQ(unknownScene.exitCode, 2);
    EXPECT_NE(unknownScene.output.find("Nowhere"), std::string::npos);
}

}  // namespace
