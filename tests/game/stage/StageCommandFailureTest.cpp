// What "deepdrop stage" does with tables it cannot use and output it cannot write: a
// message naming what and where, and exit code 1; never an abort or a run without end.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/StageCommand.h"
#include "engine/resources/AssetRoot.h"
#include "engine/resources/Resources.h"
#include "game/stage/LevelDesigner.h"
#include "tests/engine/resources/TempAssets.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

struct StageRun {
    int code;
    std::string out;
    std::string err;
};

StageRun Stage(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunStageCommand(args);
    std::string out = testing::internal::GetCapturedStdout();
    return {code, std::move(out), testing::internal::GetCapturedStderr()};
}

json ShippedTable(const char* name) {
    std::ifstream in(engine::Resources::SettingsFile(name));
    return json::parse(in);
}

// Plays the stage tool over a copy of the shipped assets, edited by each test.
class StageCommandFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        levels_ = ShippedTable("LevelDesigner");
        assets_.Write("BlockSettings", ShippedTable("BlockSettings").dump());
        assets_.Write("LevelDesigner", levels_.dump());
        engine::Resources::ClearCache();
        engine::SetAssetRoot(assets_.Root());
    }
    void TearDown() override {
        engine::SetAssetRoot(std::nullopt);
        engine::Resources::ClearCache();
    }
    StageRun StageWith(const json& table, int level) {
        assets_.Write("LevelDesigner", table.dump());
        engine::Resources::ClearCache();
        return Stage({"--level", std::to_string(level)});
    }
    std::string TableFile() const {
        return (assets_.Root() / "settings" / "LevelDesigner.json").string();
    }

    TempAssets assets_;
    json levels_;
};

// Tables that loaded and validated, then made the tool abort with std::bad_alloc or run
// for ever (found by fuzzing the table loader).
TEST_F(StageCommandFailureTest, OversizedTablesAreRefusedNamingTheFileAndTheField) {
    const struct {
        const char* pointer;
        double value;
        int level;
        const char* field;
    } cases[] = {
        {"/levels/0/floorsToGoal", 100000000, 0, "levels[0].floorsToGoal"},
        {"/levels/1/stageWidth", 6e10, 1, "levels[1].stageWidth"},
        {"/loopDifficultyRate/heightPerFloor/max", 2e11, 2147483647,
         "loopDifficultyRate.heightPerFloor.max"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        json table = levels_;
        table[json::json_pointer(c.pointer)] = c.value;
        const auto run = StageWith(table, c.level);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(run.err.rfind(TableFile() + ": " + c.field + ": ", 0), 0u) << run.err;
    }
    EXPECT_EQ(StageWith(levels_, 2147483647).code, 0);  // the shipped table plays that far
}

// A folder in place of the table used to be reported as "not valid JSON".
TEST_F(StageCommandFailureTest, AFolderInPlaceOfTheTableIsOneThatCannotBeRead) {
    fs::remove(TableFile());
    fs::create_directory(TableFile());
    const auto run = Stage({"--level", "0"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, TableFile() + ": cannot read the file: it is a folder\n");
}

// Only asset errors were caught: anything else escaped to std::terminate.
TEST_F(StageCommandFailureTest, AnyOtherFailureEndsInAMessageAndExitCodeOne) {
    engine::Resources::Provide("LevelDesigner", Scripts::LevelSystem::LevelDesigner{});
    const auto run = Stage({"--level", "0"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.rfind("deepdrop stage: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("level rows"), std::string::npos) << run.err;
}

// Output that cannot be written (a full disk, a closed pipe) is a failure, not success.
TEST_F(StageCommandFailureTest, OutputThatCannotBeWrittenEndsInExitCodeOne) {
    struct Refusing : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } refusing;
    testing::internal::CaptureStderr();
    std::streambuf* previous = std::cout.rdbuf(&refusing);
    const int code = RunStageCommand({"--level", "3"});
    std::cout.rdbuf(previous);
    std::cout.clear();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, "deepdrop stage: could not write the stage to the standard output\n");
}

}  // namespace
