/*
 * Checks the order in which ResolveDataDir looks for the data folder: command line value,
 * DEEPDROP_DATA_DIR, XDG_DATA_HOME, then HOME. The folder is created as well as named, and one
 * that can't be made is still returned, with a warning. Each test starts with the two override
 * variables unset and HOME pointing into a temporary folder, then sets what it needs through
 * Environment, which puts the process's own values back.
 */
#include "engine/prefs/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/prefs/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::ResolveDataDir;
using prefs_test::TempDir;

// Sets or clears environment variables for one test and restores them afterwards.
class Environment {
  public:
    ~Environment() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first change to a name records its old value; a second Set in the same test
        // would otherwise save the test's own value as the one to restore.
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // An empty optional unsets the variable, while an empty string leaves it set but empty, a
        // case the tests tell apart.
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env_.Set("DEEPDROP_DATA_DIR", std::nullopt);
        env_.Set("XDG_DATA_HOME", std::nullopt);
        env_.Set("HOME", (dir_ / "home").string());
    }
    TempDir dir_;
    // Declared after the folder, so it is destroyed first and the variables are restored before
    // the folder goes.
    Environment env_;
};

TEST_F(DataDirTest, DefaultsToTheHomeFoldersLocalShare) {
    fs::path dir = ResolveDataDir(std::nullopt);
    EXPECT_EQ(dir, dir_ / "home" / ".local" / "share" / "deepdrop");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(DataDirTest, XdgDataHomeBeatsHome) {
    env_.Set("XDG_DATA_HOME", (dir_ / "xdg").string());
    fs::path dir = ResolveDataDir(std::nullopt);
    // The shared XDG folder gets a "deepdrop" subfolder, whereas DEEPDROP_DATA_DIR and the command
    // line value are used as they stand.
    EXPECT_EQ(dir, dir_ / "xdg" / "deepdrop");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(DataDirTest, ARelativeOrEmptyXdgDataHomeIsIgnored) {
    env_.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ResolveDataDir(std::nullopt), dir_ / "home" / ".local" / "share" / "deepdrop");
    env_.Set("XDG_DATA_HOME", "");
    EXPECT_EQ(ResolveDataDir(std::nullopt), dir_ / "home" / ".local" / "share" / "deepdrop");
}

TEST_F(DataDirTest, TheEnvironmentVariableBeatsXdg) {
    env_.Set("XDG_DATA_HOME", (dir_ / "xdg").string());
    env_.Set("DEEPDROP_DATA_DIR", (dir_ / "env").string());
    EXPECT_EQ(ResolveDataDir(std::nullopt), dir_ / "env");
    EXPECT_TRUE(fs::is_directory(dir_ / "env"));
}

TEST_F(DataDirTest, TheCommandLineBeatsEverything) {
    env_.Set("XDG_DATA_HOME", (dir_ / "xdg").string());
    env_.Set("DEEPDROP_DATA_DIR", (dir_ / "env").string());
    fs::path dir = ResolveDataDir((dir_ / "cli" / "nested").string());
    EXPECT_EQ(dir, dir_ / "cli" / "nested");
    EXPECT_TRUE(fs::is_directory(dir));
    // Only the chosen folder is created; a candidate that lost leaves nothing on disk.
    EXPECT_FALSE(fs::exists(dir_ / "env"));
}

TEST_F(DataDirTest, AnEmptyCommandLineValueFallsThrough) {
    env_.Set("DEEPDROP_DATA_DIR", (dir_ / "env").string());
    EXPECT_EQ(ResolveDataDir(std::string()), dir_ / "env");
}

TEST_F(DataDirTest, AFolderThatCannotBeMadeIsReportedAndStillReturned) {
    // A regular file in the parent's place makes creation fail whatever the user's permissions,
    // even for root.
    prefs_test::WriteFile(dir_ / "blocker", "a file");
    engine::LogCapture log;
    fs::path dir = ResolveDataDir((dir_ / "blocker" / "data").string());
    EXPECT_EQ(dir, dir_ / "blocker" / "data");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, dir.string()));
}

}  // namespace
