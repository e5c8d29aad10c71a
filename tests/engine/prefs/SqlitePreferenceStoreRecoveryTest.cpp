// The file store when its file is taken away while open, or can be read but not written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/PrefsHelper.h"
#include "tests/engine/prefs/TestFiles.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::PreferenceStoreException;
using engine::SqlitePreferenceStore;
using prefs_test::ChildProcess;
using prefs_test::HelperPath;
using prefs_test::RunHelper;
using prefs_test::TempDir;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

constexpr const char* kRefused = "error: Could not store preference value";

template <class F>
void ExpectRefused(F&& call) {
    try {
        call();
        ADD_FAILURE() << "the save was not refused";
    } catch (const PreferenceStoreException& error) {
        EXPECT_STREQ(error.what(), "Could not store preference value");
    }
}

void RemoveWithJournals(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(fs::path(file.string() + suffix));
}

// What another process finds in the file.
std::vector<std::string> ReadElsewhere(const fs::path& file) {
    auto result =
        RunHelper({file.string(), "get-int", "CurrentLevel", "-1", "get-string",
                   "UserSettings_Language", "none", "get-int", "General_StarCount", "-1"});
    EXPECT_TRUE(result.ExitedCleanly());
    return result.lines;
}

// A store in <temp>/data/prefs.sqlite3 holding a level and a language, saved.
struct OpenStore {
    OpenStore() {
        fs::create_directory(folder);
        store = std::make_unique<SqlitePreferenceStore>(file);
        store->SetInt("CurrentLevel", 4);
        store->SetString("UserSettings_Language", "German");
        store->Save();
    }

    TempDir dir;
    fs::path folder = dir / "data";
    fs::path file = folder / "prefs.sqlite3";
    std::unique_ptr<SqlitePreferenceStore> store;
};

// Saves used to go on into the removed file and report success; a fresh open then found
// nothing.
TEST(SqliteFileTakenAwayTest, ASaveRecreatesTheFileWithEveryValueAndWarnsOnce) {
    const struct {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& file)> takeAway;
    } cases[] = {
        {"the file removed", [](auto&, auto& file) { fs::remove(file); }},
        {"the file removed with its journals", [](auto&, auto& file) { RemoveWithJournals(file); }},
        {"the folder removed", [](auto& folder, auto&) { fs::remove_all(folder); }},
        {"the file renamed", [](auto& folder, auto& file) { fs::rename(file, folder / "old"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenStore open;
        c.takeAway(open.folder, open.file);
        LogCapture log;
        open.store->Save();  // nothing pending: the file must still come back whole
        EXPECT_THAT(ReadElsewhere(open.file), ElementsAre("4", "German", "-1"));

        open.store->SetInt("General_StarCount", 9);
        open.store->Save();
        open.store->SetInt("General_StarCount", 10);
        open.store->Save();
        EXPECT_THAT(ReadElsewhere(open.file), ElementsAre("4", "German", "10"));
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogType::Warning, open.file.string()));
        EXPECT_EQ(open.store->PendingCount(), 0u);
    }
}

// A folder cannot hold the file: Save refuses, and keeps everything until the path is free.
TEST(SqliteFileTakenAwayTest, AFolderInPlaceOfTheFileFailsEverySaveUntilItIsGone) {
    OpenStore open;
    RemoveWithJournals(open.file);
    fs::create_directory(open.file);
    open.store->SetInt("General_StarCount", 9);
    LogCapture log;
    ExpectRefused([&] { open.store->Save(); });
    ExpectRefused([&] { open.store->Save(); });
    EXPECT_TRUE(log.Contains(LogType::Warning, open.file.string()));
    EXPECT_EQ(open.store->PendingCount(), 1u);
    EXPECT_EQ(open.store->GetInt("CurrentLevel", 0), 4);
    EXPECT_EQ(open.store->GetInt("General_StarCount", 0), 9);

    fs::remove(open.file);
    open.store->Save();
    EXPECT_THAT(ReadElsewhere(open.file), ElementsAre("4", "German", "9"));
}

// A store file moved into the path (a restored copy, say) keeps the keys only it has, the
// commits still in its journal included; this run's values win where both have a key.
TEST(SqliteFileTakenAwayTest, AFileMovedIntoThePathKeepsItsJournalAndTakesThisRunsValues) {
    OpenStore open;
    const fs::path other = open.dir / "other.sqlite3";
    {
        // Killed before it closes, the other store leaves its last commits in its journal.
        ChildProcess child({HelperPath(), other.string(), "set-int", "CurrentLevel", "1", "set-int",
                            "Other", "7", "save", "hang"});
        ASSERT_EQ(child.ReadLine(std::chrono::seconds(20)), "saved");
        ASSERT_EQ(child.ReadLine(std::chrono::seconds(20)), "hanging");
        child.Signal(SIGKILL);
        child.Wait();
    }
    ASSERT_GT(fs::file_size(other.string() + "-wal"), 0u);
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::rename(other.string() + suffix, open.file.string() + suffix);

    LogCapture log;
    open.store->SetInt("General_StarCount", 9);
    open.store->Save();
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_THAT(ReadElsewhere(open.file), ElementsAre("4", "German", "9"));
    auto result = RunHelper({open.file.string(), "get-int", "Other", "-1"});
    EXPECT_THAT(result.lines, ElementsAre("7"));
}

// --- a file that can be read but not written ---

// Whether a user other than the owner may reach `path` (every folder on the way lets
// others through).
bool ReachableByOthers(const fs::path& path) {
    for (fs::path p = fs::absolute(path);; p = p.parent_path()) {
        struct stat info {};
        if (::stat(p.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
            return false;
        if (p == p.root_path())
            return true;
    }
}

class UnwritableStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(folder_);
        SqlitePreferenceStore store(file_);
        store.SetInt("CurrentLevel", 4);
        store.SetString("UserSettings_Language", "German");
        store.Save();
    }

    // Permissions do not bind root: the helper's "drop-root" then runs the store as
    // "nobody", who may read root's folders and files but not write them. Lets others
    // into the test's folder; says why not when they cannot reach it.
    std::string LetAnotherUserIn() const {
        if (::geteuid() == 0 && !ReachableByOthers(dir_.Path().parent_path()))
            return "the temporary folder " + dir_.Path().parent_path().string() +
                   " is closed to other users";
        fs::permissions(dir_.Path(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        return {};
    }

    // The line the helper's "warnings" prints for the store opened for reading.
    auto ReadOnlyWarning() const {
        return AllOf(HasSubstr(file_.string()), HasSubstr("cannot be written"));
    }

    TempDir dir_;
    fs::path folder_ = dir_ / "data";
    fs::path file_ = folder_ / "prefs.sqlite3";
};

// A store that could not be written was not read at all, so progress looked reset.
TEST_F(UnwritableStoreTest, AStoreInAReadOnlyFolderIsReadAndKeepsNewWritesPending) {
    if (auto why = LetAnotherUserIn(); !why.empty())
        GTEST_SKIP() << why;
    fs::permissions(folder_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    auto result = RunHelper({file_.string(),
                             "drop-root",
                             "get-int",
                             "CurrentLevel",
                             "0",
                             "get-string",
                             "UserSettings_Language",
                             "",
                             "read-only",
                             "set-int",
                             "CurrentLevel",
                             "5",
                             "get-int",
                             "CurrentLevel",
                             "0",
                             "warnings",
                             "save",
                             "save",
                             "pending",
                             "get-int",
                             "CurrentLevel",
                             "0"});
    ASSERT_TRUE(result.ExitedCleanly());
    ASSERT_FALSE(result.lines.empty());
    if (result.lines.front().rfind("error: ", 0) == 0)
        GTEST_SKIP() << "cannot run as another user here: " << result.lines.front();
    EXPECT_THAT(result.lines, ElementsAre(StartsWith("uid "), "4", "German", "1", "5", "1",
                                          ReadOnlyWarning(), kRefused, kRefused, "1", "5"));

    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
    SqlitePreferenceStore store(file_);
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 4);
}

// SQLite opens a write-protected file for reading by itself; Save must then fail as
// documented, every time, keeping the new value.
TEST_F(UnwritableStoreTest, AWriteProtectedFileIsReadAndKeepsNewWritesPending) {
    if (auto why = LetAnotherUserIn(); !why.empty())
        GTEST_SKIP() << why;
    fs::permissions(folder_, fs::perms::all);  // the side files may be made
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto result = RunHelper({file_.string(), "drop-root", "get-int", "CurrentLevel", "0",
                             "read-only", "set-int", "CurrentLevel", "5", "save", "save", "get-int",
                             "CurrentLevel", "0", "pending", "warnings"});
    ASSERT_TRUE(result.ExitedCleanly());
    ASSERT_FALSE(result.lines.empty());
    if (result.lines.front().rfind("error: ", 0) == 0)
        GTEST_SKIP() << "cannot run as another user here: " << result.lines.front();
    ASSERT_GE(result.lines.size(), 8u);
    // However often a save is tried, the store says once that it cannot write.
    EXPECT_THAT(std::vector<std::string>(result.lines.begin(), result.lines.begin() + 8),
                ElementsAre(StartsWith("uid "), "4", "1", kRefused, kRefused, "5", "1", "1"));
    EXPECT_THAT(result.lines.back(), ReadOnlyWarning());
}

// A full disk fails the side files SQLite needs even to read; the store then reads the
// file alone, and the first Save after room is made writes what was kept.
TEST_F(UnwritableStoreTest, AStoreOnAFullDiskIsReadAndSavesOnceThereIsRoom) {
    auto result = RunHelper({file_.string(), "limit-file-size", "0", "get-int", "CurrentLevel", "0",
                             "read-only", "set-int", "General_StarCount", "9", "save", "pending",
                             "warnings", "unlimit-file-size", "save", "read-only"});
    ASSERT_TRUE(result.ExitedCleanly());
    // Each Save tries the file again, but the store says it once (the game retries on
    // its own, and a log that repeated each try would say nothing new).
    EXPECT_THAT(result.lines,
                ElementsAre("4", "1", kRefused, "1", "1", ReadOnlyWarning(), "saved", "0"));
    EXPECT_THAT(ReadElsewhere(file_), ElementsAre("4", "German", "9"));
}

}  // namespace
