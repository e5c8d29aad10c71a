/*
 * Runs the built program's "balance" command as a child process and judges it from outside: its
 * exit code, its output streams and the files it writes under --out. The fixture gives each test a
 * fresh temporary folder, and Balance adds the arguments and runs the child to its end. Exit code
 * 0 means that every band held, 3 that a band or a play failed, and 2 that the options were wrong.
 * The tests cover parallel runs, a failing play, a changed settings table and a bad option.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/ImageIO.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::ChildProcessOptions;
using engine::testing::RunProgram;
using engine::testing::RunResult;
using engine::testing::Words;
using ::testing::HasSubstr;

class BalanceCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time apart; the
        // removal below clears what a run with the same id may have left.
        dir_ = fs::temp_directory_path() /
               ("deepdrop_balance_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    RunResult Balance(const std::string& args, ChildProcessOptions options = {}) const {
        std::vector<std::string> argv = {DEEPDROP_BINARY, "balance"};
        for (std::string& word : Words(args))
            argv.push_back(std::move(word));
        // Replaces any timeout the caller set; the other options, such as the environment, go
        // through as given.
        options.timeout = std::chrono::minutes(10);
        return RunProgram(std::move(argv), std::move(options));
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path dir_;
};

TEST_F(BalanceCommandTest, ParallelPlaysWriteTheSameTableAsPlaysOneAtATime) {
    const std::string plays = "--levels 0-1 --players bot,monkey --seeds 2 --max-minutes 0.25";
    const RunResult serial = Balance(plays + " --jobs 1 --out " + (dir_ / "serial").string());
    const RunResult parallel = Balance(plays + " --jobs 4 --out " + (dir_ / "parallel").string());
    for (const RunResult* run : {&serial, &parallel}) {
        // 0: every band held; 3: some band did not (two levels say little); never a fault.
        EXPECT_THAT(run->status.code, ::testing::AnyOf(0, 3)) << run->status << run->err;
        EXPECT_THAT(run->out, HasSubstr("bands:"));
    }
    const std::string table = Read(dir_ / "serial" / "balance.csv");
    // Compared as whole text, so the rows must be in a fixed order and not in the order in which
    // the four jobs finish.
    EXPECT_EQ(Read(dir_ / "parallel" / "balance.csv"), table);
    const auto lines = Lines(table);
    // One header line, then 2 levels x 2 players x 2 seeds = 8 rows.
    ASSERT_EQ(lines.size(), 1u + 2 * 2 * 2);
    EXPECT_EQ(lines[0],
              "level,player,seed,result,gameSeconds,moves,taps,blocksBroken,heartsLost,power,gems,"
              "deepestRow,failure");
    // The first and last rows pin the order to that of the options, with seeds counted from 1:
    // --seeds 2 plays seeds 1 and 2.
    EXPECT_THAT(lines[1], ::testing::StartsWith("0,bot,1,"));
    EXPECT_THAT(lines[8], ::testing::StartsWith("1,monkey,2,"));
    const engine::Image plot = engine::LoadPng(dir_ / "parallel" / "balance.png");
    EXPECT_GE(plot.Width(), 1000);
    EXPECT_GE(plot.Height(), 800);
    EXPECT_FALSE(fs::exists(dir_ / "parallel" / "plays")) << "each play's progress is gone";
}

TEST_F(BalanceCommandTest, APlayThatFailsIsARowThatSaysWhyAndTheRunSaysSo) {
    const RunResult run = Balance(
        "--levels 0 --players bot,nobody --seeds 1 --jobs 2 "
        "--max-minutes 0.2 --json --out " +
        (dir_ / "out").string());
    // A failed play does not stop the run: the bot's play still counts, the summary is still
    // printed, and the code is the same 3 as for a band that did not hold.
    EXPECT_EQ(run.status.code, 3) << run.status << run.err;
    const auto summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["plays"], 2);
    EXPECT_EQ(summary["failed"], 1);
    EXPECT_EQ(summary["allPass"], false);
    // The unknown player is refused by the play itself, which exits with 2; its message about
    // --player is passed on here and into the row's failure column.
    EXPECT_THAT(run.err, HasSubstr("1 play failed (nobody level 0 seed 1): play exited 2"));
    EXPECT_THAT(run.err, HasSubstr("--player"));
    const auto lines = Lines(Read(dir_ / "out" / "balance.csv"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[2], ::testing::StartsWith("0,nobody,1,failed,"));
    EXPECT_THAT(lines[2], HasSubstr("--player"));
}

TEST_F(BalanceCommandTest, ATableChangeThatBreaksABandShowsInTheReport) {
    const std::string plays = "--levels 3 --players bot --seeds 1 --jobs 1 --out ";
    const RunResult shipped = Balance(plays + (dir_ / "shipped").string());
    // The shipped run's exit code is left unchecked; the test looks at this one band, which the
    // change below must turn from pass to fail.
    EXPECT_THAT(shipped.out, HasSubstr("pass    bot-first-try")) << shipped.out << shipped.err;
    EXPECT_THAT(shipped.out, HasSubstr("0-9 100 %"));

    // The same table with a ceiling that comes down at once.
    const fs::path assets = dir_ / "assets";
    // The edit is made in a copy, so the source tree's own assets stay as they are.
    fs::copy(fs::path(DEEPDROP_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path table = assets / "settings" / "LevelDesigner.json";
    // ordered_json keeps the keys in the file's order when the table is written back.
    auto designer = nlohmann::ordered_json::parse(Read(table));
    designer["loopDifficultyRate"]["ceilingDropSpeed"] = {
        {"initial", 40.0}, {"increment", 0.0}, {"max", 40.0}};
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child reads it.
    std::ofstream(table) << designer.dump(2);
    ChildProcessOptions options;
    options.environment["DEEPDROP_ASSETS"] = assets.string();
    const RunResult changed = Balance(plays + (dir_ / "changed").string(), options);
    EXPECT_EQ(changed.status.code, 3) << changed.status << changed.err;
    EXPECT_THAT(changed.out, HasSubstr("fail    bot-first-try")) << changed.out;
    // The exclamation mark flags the range that misses its band; the shipped run shows the same
    // range at 100 %.
    EXPECT_THAT(changed.out, HasSubstr("0-9 0 %!"));
    EXPECT_THAT(Read(dir_ / "changed" / "balance.csv"), HasSubstr("3,bot,1,gameover,"));
}

TEST_F(BalanceCommandTest, BadOptionsNameTheOptionAndExitTwo) {
    const RunResult run = Balance("--levels 9-2");
    EXPECT_EQ(run.status.code, 2);
    EXPECT_THAT(run.err, HasSubstr("--levels"));
    EXPECT_THAT(run.err, HasSubstr("usage: deepdrop balance"));
    // The error and the usage go to stderr alone, so a reader of stdout never mistakes them for a
    // report.
    EXPECT_TRUE(run.out.empty());
}

}  // namespace
