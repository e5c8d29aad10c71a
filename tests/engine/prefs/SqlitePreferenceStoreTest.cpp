/*
 * Drives the preference store against real files in a temporary folder and checks what a later
 * store, a second process or plain SQLite finds there. The usual path is that one store takes
 * writes and saves, its scope ends so the file is closed, and a fresh store or helper process
 * reads the values back. Damaged files are made by writing bytes or running SQL while no store
 * holds the file; a shared check then expects the old bytes under a new name, one warning, and an
 * empty store that can save. Where log messages are checked, the LogCapture is made before the
 * store, because opening the file is what logs them.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefsHelper.h"
#include "tests/engine/prefs/TestFiles.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::PreferenceStoreException;
using engine::SqlitePreferenceStore;
using prefs_test::ChildProcess;
using prefs_test::ExitStatus;
using prefs_test::HelperPath;
using prefs_test::ReadFile;
using prefs_test::RunHelper;
using prefs_test::TempDir;
using prefs_test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Applies to each line separately; the first one also has to cover starting the child and opening
// its store.
constexpr auto kLineTimeout = std::chrono::seconds(20);

// Runs `call`, expecting the store's refusal.
template <class F>
void ExpectRefused(F&& call) {
    // ADD_FAILURE does not throw, so a missing refusal is recorded and the caller's later checks
    // still run. An exception of another type is not caught here and fails the whole test.
    try {
        call();
        ADD_FAILURE() << "the write was not refused";
    } catch (const PreferenceStoreException& error) {
        EXPECT_STREQ(error.what(), "Could not store preference value");
    }
}

// Makes an SQLite file of someone else's.
void WriteForeignDatabase(const fs::path& file, const char* sql) {
    // The ASSERT returns from this helper alone, not from the test that called it. The EXPECT on
    // the SQL lets the close below run even when the statement fails.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closing the last connection also folds a write-ahead journal back into the main file, so a
    // caller that reads the file's bytes next sees what the SQL changed.
    sqlite3_close(db);
}

// Matches journals that were moved along as well as main files, so one damaged store can add
// several names. The order is that of dir.Entries().
std::vector<std::string> DamagedCopies(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& name : dir.Entries())
        if (name.find(".damaged-") != std::string::npos)
            names.push_back(name);
    return names;
}

// GoogleTest builds a new fixture for each test, so no test sees another's file. dir_ must stay
// declared above file_, whose initializer uses it. The path alone creates nothing: tests may put
// their own bytes there before the first store opens it.
class SqlitePreferenceStoreTest : public ::testing::Test {
  protected:
    TempDir dir_;
    fs::path file_ = dir_ / "prefs.sqlite3";
};

TEST_F(SqlitePreferenceStoreTest, ANewFileStartsEmptyWithoutWarnings) {
    LogCapture log;
    SqlitePreferenceStore store(file_);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.HasKey("CurrentLevel"));
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 0);
    EXPECT_EQ(store.GetString("UserSettings_Language"), "");
    EXPECT_TRUE(log.Entries().empty());
    // No Save ran, so it is opening the store that creates the file.
    EXPECT_TRUE(fs::exists(file_));
}

// SQLite itself takes a zero-length file for an empty database, and the store must agree: no
// warning and no copy set aside, unlike the garbage files further down.
TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
    WriteFile(file_, "");
    LogCapture log;
    SqlitePreferenceStore store(file_);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(DamagedCopies(dir_).empty());
}

TEST_F(SqlitePreferenceStoreTest, SavedValuesComeBackInTheNextStore) {
    {
        SqlitePreferenceStore store(file_);
        store.SetInt("CurrentLevel", 41);
        store.SetInt("Min", INT32_MIN);
        store.SetInt("Max", INT32_MAX);
        store.SetString("UserSettings_Language", "Japanese");
        store.SetString("Empty", "");
        store.Save();
    }
    // The first store is destroyed by now, so these values can only come from the file. Each
    // default differs from the stored value, so a lost key would show up.
    LogCapture log;
    SqlitePreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 41);
    EXPECT_EQ(store.GetInt("Min", 0), INT32_MIN);
    EXPECT_EQ(store.GetInt("Max", 0), INT32_MAX);
    EXPECT_EQ(store.GetString("UserSettings_Language", "English"), "Japanese");
    EXPECT_TRUE(store.HasKey("Empty"));
    // The default "x" tells a stored empty string from a missing key, which would return "x".
    EXPECT_EQ(store.GetString("Empty", "x"), "");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SqlitePreferenceStoreTest, KeysAndValuesAreStoredByteForByte) {
    // Pasted into an SQL string, this key would end the literal and start a new statement; it
    // comes back intact only if it is handled as data.
    const std::string key = "'); DROP TABLE prefs; --\"";
    // The length 10 is the four bytes of "ja: " plus two three-byte characters. The nul is added
    // as its own one-character string, because a literal read as a C string would stop at it. The
    // final two bytes are not valid UTF-8, so any check or conversion of the text would change the
    // value.
    const std::string value = std::string("ja: \xE6\x97\xA5\xE6\x9C\xAC", 10) +
                              std::string(1, '\0') + "after nul \xFF\xFE";
    {
        SqlitePreferenceStore store(file_);
        store.SetString(key, value);
        store.SetInt("%", 5);
        store.Save();
    }
    SqlitePreferenceStore store(file_);
    EXPECT_EQ(store.GetString(key), value);
    EXPECT_EQ(store.GetInt("%", 0), 5);
}

// Covers a type change at both stages: A turns from integer to string while still pending, B turns
// from a saved string into a pending integer. A getter of the other type must return its default
// both before the second Save and after reopening, so the old value may not linger beside the new
// one.
TEST_F(SqlitePreferenceStoreTest, TheLastWriteOfAKeyWinsWhateverItsType) {
    {
        SqlitePreferenceStore store(file_);
        store.SetInt("A", 3);
        store.SetString("A", "three");
        store.SetString("B", "four");
        store.Save();
        store.SetInt("B", 4);
        EXPECT_EQ(store.GetInt("A", -1), -1);
        EXPECT_EQ(store.GetString("A"), "three");
        EXPECT_EQ(store.GetString("B", "none"), "none");
        store.Save();
    }
    SqlitePreferenceStore store(file_);
    EXPECT_TRUE(store.HasKey("A"));
    EXPECT_EQ(store.GetInt("A", -1), -1);
    EXPECT_EQ(store.GetString("A"), "three");
    EXPECT_EQ(store.GetInt("B", -1), 4);
    EXPECT_EQ(store.GetString("B", "none"), "none");
}

// Both limits are inclusive: exactly the maximum is accepted here, and one byte more is refused in
// the next test.
TEST_F(SqlitePreferenceStoreTest, ValuesAtTheSizeLimitsAreKept) {
    const std::string key(engine::kMaxPreferenceKeyBytes, 'k');
    const std::string value(engine::kMaxPreferenceValueBytes, 'v');
    {
        SqlitePreferenceStore store(file_);
        store.SetString(key, value);
        store.Save();
    }
    SqlitePreferenceStore store(file_);
    EXPECT_EQ(store.GetString(key), value);
}

TEST_F(SqlitePreferenceStoreTest, ARefusedWriteThrowsAndChangesNothing) {
    {
        SqlitePreferenceStore store(file_);
        store.SetInt("Kept", 1);
        store.SetString("Text", "before");
        store.Save();
        store.SetInt("Pending", 2);

        const std::string longKey(engine::kMaxPreferenceKeyBytes + 1, 'k');
        const std::string longValue(engine::kMaxPreferenceValueBytes + 1, 'v');
        ExpectRefused([&] { store.SetInt("", 5); });
        ExpectRefused([&] { store.SetString("", "x"); });
        ExpectRefused([&] { store.SetInt(longKey, 5); });
        ExpectRefused([&] { store.SetString(longKey, "x"); });
        ExpectRefused([&] { store.SetString("Text", longValue); });
        // "Kept" holds an integer, so this also proves that a refused string does not first drop
        // the old value of another type.
        ExpectRefused([&] { store.SetString("Kept", longValue); });

        EXPECT_FALSE(store.HasKey(""));
        EXPECT_FALSE(store.HasKey(longKey));
        EXPECT_EQ(store.GetString("Text"), "before");
        EXPECT_EQ(store.GetInt("Kept", 0), 1);
        // The one pending entry is "Pending" itself: the six refused calls queued nothing and did
        // not discard it either.
        EXPECT_EQ(store.PendingCount(), 1u);
        store.Save();
    }
    SqlitePreferenceStore store(file_);
    EXPECT_EQ(store.GetString("Text"), "before");
    EXPECT_EQ(store.GetInt("Kept", 0), 1);
    EXPECT_EQ(store.GetInt("Pending", 0), 2);
    // Kept, Text and Pending; an entry under the empty or the overlong key would raise the count.
    EXPECT_EQ(store.SavedValues().size(), 3u);
}

TEST_F(SqlitePreferenceStoreTest, AValueSavedHereIsReadByAnotherProcess) {
    {
        SqlitePreferenceStore store(file_);
        store.SetInt("CurrentLevel", 7);
        store.SetString("UserSettings_Language", "Japanese");
        store.Save();
    }
    auto result = RunHelper({file_.string(), "get-int", "CurrentLevel", "-1", "get-string",
                             "UserSettings_Language", "none", "has", "FirstFlag"});
    ASSERT_TRUE(result.ExitedCleanly());
    EXPECT_THAT(result.lines, ElementsAre("7", "Japanese", "0"));
}

TEST_F(SqlitePreferenceStoreTest, AValueSavedByAnotherProcessIsReadHere) {
    auto result = RunHelper({file_.string(), "set-int", "General_StarCount", "12", "set-string",
                             "UserSettings_Language", "English", "save"});
    ASSERT_TRUE(result.ExitedCleanly());
    EXPECT_THAT(result.lines, ElementsAre("saved"));
    SqlitePreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("General_StarCount", 0), 12);
    EXPECT_EQ(store.GetString("UserSettings_Language"), "English");
}

TEST_F(SqlitePreferenceStoreTest, UnsavedWritesAreSeenAtOnceAndLostWhenTheProcessIsKilled) {
    {
        ChildProcess child({HelperPath(), file_.string(),
                            "set-int",    "A",
                            "1",          "set-int",
                            "B",          "10",
                            "save",       "set-int",
                            "A",          "2",
                            "set-string", "C",
                            "unsaved",    "get-int",
                            "A",          "0",
                            "get-string", "C",
                            "",           "has",
                            "C",          "pending",
                            "hang"});
        // The child prints one line per command that reports something: "saved" for the save, "2"
        // and "unsaved" for the reads of A and C, "1" for has, and "2" for the pending A and C.
        // The reads therefore see values that are not in the file yet.
        EXPECT_EQ(child.ReadLine(kLineTimeout), "saved");
        EXPECT_EQ(child.ReadLine(kLineTimeout), "2");
        EXPECT_EQ(child.ReadLine(kLineTimeout), "unsaved");
        EXPECT_EQ(child.ReadLine(kLineTimeout), "1");
        EXPECT_EQ(child.ReadLine(kLineTimeout), "2");
        // Waiting for this line proves that every earlier command has run, so the kill cannot
        // arrive before the unsaved writes were made. SIGKILL lets no destructor run, so nothing
        // can be saved on the way out.
        ASSERT_EQ(child.ReadLine(kLineTimeout), "hanging");
        child.Signal(SIGKILL);
        const ExitStatus status = child.Wait();
        EXPECT_TRUE(status.KilledBy(SIGKILL)) << status;
    }
    LogCapture log;
    SqlitePreferenceStore store(file_);
    // A falls back from the unsaved 2 to the saved 1, and C was never saved. The empty log below
    // shows that a journal left by a killed process is not treated as damage.
    EXPECT_EQ(store.GetInt("A", 0), 1);
    EXPECT_EQ(store.GetInt("B", 0), 10);
    EXPECT_FALSE(store.HasKey("C"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SqlitePreferenceStoreTest, SaveWritesEveryPendingValueAndNothingIsLeftPending) {
    SqlitePreferenceStore store(file_);
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.SetInt("A", 3);
    // A was set twice but counts once, since pending values are held per key; the later 3 is what
    // the helper reads below. SavedValues leaves pending keys out until Save has succeeded.
    EXPECT_EQ(store.PendingCount(), 2u);
    EXPECT_TRUE(store.SavedValues().empty());
    store.Save();
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(store.SavedValues().size(), 2u);
    store.Save();  // nothing pending: nothing to do
    // The store is still open here, so the other process reads the committed values beside a live
    // connection.
    auto result = RunHelper({file_.string(), "get-int", "A", "0", "get-int", "B", "0"});
    EXPECT_THAT(result.lines, ElementsAre("3", "2"));
}

// --- damaged files ---

class DamagedFileTest : public SqlitePreferenceStoreTest {
  protected:
    // Opens the store over a damaged file and checks it was kept aside; returns the name
    // it was kept under.
    std::string ExpectKeptAside(const std::string& originalBytes) {
        // Taken first because the folder may already hold copies from an earlier call in the same
        // test; the new name is the one missing from this list.
        auto before = DamagedCopies(dir_);
        LogCapture log;
        SqlitePreferenceStore store(file_);
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.HasKey("CurrentLevel"));
        EXPECT_TRUE(store.SavedValues().empty());
        auto after = DamagedCopies(dir_);
        // Exactly one new name means that no journal was moved along, so callers must leave no
        // "-wal" or "-journal" file beside the damaged one.
        EXPECT_EQ(after.size(), before.size() + 1);
        std::string aside;
        for (const auto& name : after)
            if (std::find(before.begin(), before.end(), name) == before.end())
                aside = name;
        // rfind with position 0 tests for a prefix. If no copy was made, aside is empty and this
        // fails, and the guard below avoids reading the folder itself as a file.
        EXPECT_EQ(aside.rfind("prefs.sqlite3.damaged-", 0), 0u) << aside;
        if (!aside.empty()) {
            EXPECT_EQ(ReadFile(dir_ / aside), originalBytes);
        }
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogType::Warning, file_.string()));
        EXPECT_TRUE(log.Contains(LogType::Warning, (dir_ / aside).string()));
        // The new store works.
        store.SetInt("CurrentLevel", 3);
        store.Save();
        // Returning closes the store and leaves a valid file with CurrentLevel at 3, which callers
        // can reopen or overwrite.
        return aside;
    }
};

TEST_F(DamagedFileTest, AFileThatIsNotADatabaseIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string garbage =
        "this is not a database, just some bytes\n" + std::string(5000, 'z');
    WriteFile(file_, garbage);
    ExpectKeptAside(garbage);
    SqlitePreferenceStore store(file_);
    // The 3 was saved by ExpectKeptAside, so the replacement file opens normally the second time
    // instead of being set aside too.
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 3);
}

TEST_F(DamagedFileTest, ADatabaseWithAnotherSchemaIsKeptAside) {
    WriteForeignDatabase(file_,
                         "CREATE TABLE scores(name TEXT, points INTEGER);"
                         "INSERT INTO scores VALUES('a', 1);");
    // This is a healthy SQLite file, but not one of the store's. Its bytes are read before the
    // call starts, because opening the store moves the file away.
    ExpectKeptAside(ReadFile(file_));
}

TEST_F(DamagedFileTest, ADatabaseWithAnUnknownVersionIsKeptAside) {
    {
        SqlitePreferenceStore store(file_);
        store.SetInt("CurrentLevel", 9);
        store.Save();
    }
    // The table and its row stay valid; the version number alone must be enough for the store not
    // to use the file. ExpectKeptAside confirms that CurrentLevel is not carried over.
    WriteForeignDatabase(file_, "PRAGMA user_version=99;");
    ExpectKeptAside(ReadFile(file_));
}

TEST_F(DamagedFileTest, ADatabaseFailingItsQuickCheckIsKeptAside) {
    {
        SqlitePreferenceStore store(file_);
        // 400 values of 200 bytes are about 80,000 bytes, roughly twenty pages of 4096, so the
        // table spreads over many pages below its root.
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i),
                            std::string(200, static_cast<char>('a' + i % 26)));
        store.Save();
    }
    // The damage is done to the main file alone. With a journal still present, part of the data
    // would be missing from the bytes read next, and the journal's pages could hide the damage.
    ASSERT_FALSE(fs::exists(dir_ / "prefs.sqlite3-wal")) << "closing checkpoints the journal";
    std::string bytes = ReadFile(file_);
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // Scribble over the second page, the root of the table.
    for (std::size_t i = 4096; i < 2 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5);
    // The first page with the SQLite header is untouched, so the file is still recognised as a
    // database and the fault lies in the table's content.
    WriteFile(file_, bytes);
    ExpectKeptAside(bytes);
}

// SQLite answers some damage with a plain SQLITE_ERROR, not SQLITE_CORRUPT; such a file
// was kept, so the store could never be written and the boot hung on its first save.
TEST_F(DamagedFileTest, AFileSqliteRejectsWithAPlainErrorIsKeptAside) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // The first case sets the lowest byte of a four-byte number, making it 9. In the second, both
    // texts are 19 characters long, so the replacement shifts nothing else in the page and only
    // the schema's SQL becomes invalid.
    const Case cases[] = {
        {"a schema format byte no SQLite knows",
         [](std::string& bytes) { bytes[47] = 9; }},  // the big-endian number at offset 44
        {"garbled schema text",
         [](std::string& bytes) {
             const auto at = bytes.find("CREATE TABLE prefs(");
             ASSERT_NE(at, std::string::npos);
             bytes.replace(at, 19, "CREATE TABLE pr(fs(");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on, the path holds the working store that ExpectKeptAside left;
        // each case has to start from a new file. In the first round there is nothing to remove,
        // which is not an error.
        fs::remove(file_);
        {
            SqlitePreferenceStore store(file_);
            store.SetInt("CurrentLevel", 9);
            store.Save();
        }
        ASSERT_FALSE(fs::exists(dir_ / "prefs.sqlite3-wal")) << "closing checkpoints the journal";
        std::string bytes = ReadFile(file_);
        c.damage(bytes);
        WriteFile(file_, bytes);
        ExpectKeptAside(bytes);
    }
}

// --- keys out of order ---

// Rewrites, in place, the bytes of one key in the file: the table then holds its keys out
// of the primary key's order, which SQLite's quick check does not notice.
void RenameKeyInPlace(const fs::path& file, const std::string& from, const std::string& to) {
    // A different length would shift the bytes after the key and break the page in other ways than
    // its order.
    ASSERT_EQ(from.size(), to.size());
    std::string bytes = ReadFile(file);
    // Takes the first match in the whole file, so the key must be text that does not occur
    // earlier, and the file must be closed with its journal folded in.
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    WriteFile(file, bytes);
}

// What SQLite itself holds under a key, row by row, in the table's order.
std::vector<std::string> RowsOf(const fs::path& file, const std::string& key) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Reads the whole table without a WHERE clause and compares the keys here. A lookup by key
    // would search along the primary key's order and could miss the very row that is out of place.
    // Integers are converted to text, so 7 comes back as "7".
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        if (reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) == key)
            rows.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Such a file made INSERT OR REPLACE add a second row; the next open kept the old one, so
// a save that had returned was lost.
TEST_F(SqlitePreferenceStoreTest, KeysOutOfOrderAreRepairedAtOpenAndASaveSurvivesTheNextOpen) {
    {
        SqlitePreferenceStore store(file_);
        store.SetInt("Key_A", 1);
        store.SetInt("Key_M", 2);
        store.SetInt("Key_P", 3);
        store.Save();
    }
    ASSERT_FALSE(fs::exists(dir_ / "prefs.sqlite3-wal")) << "closing checkpoints the journal";
    // "Key_A" becomes "Key_Z", first in the table and out of order.
    RenameKeyInPlace(file_, "Key_A", "Key_Z");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok")
            << "the damage this test needs passes the quick check";
        sqlite3_finalize(check);
        // What a store without the repair did: a write beside the stray row.
        ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES('Key_Z', 7)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The search for Key_Z expects it after Key_P and so misses the renamed row at the front. The
    // table now holds Key_Z=1, Key_M=2, Key_P=3, Key_Z=7.
    ASSERT_EQ(RowsOf(file_, "Key_Z").size(), 2u) << "the disorder makes a second row";

    LogCapture log;
    {
        SqlitePreferenceStore store(file_);
        // Of the two rows, the later one in table order must win: 7, not the 1 that came from
        // Key_A.
        EXPECT_EQ(store.GetInt("Key_Z", 0), 7) << "the newest value";
        EXPECT_EQ(store.GetInt("Key_M", 0), 2);
        EXPECT_EQ(store.GetInt("Key_P", 0), 3);
        EXPECT_TRUE(log.Contains(LogType::Warning, "out of order"));
        // Read through a second connection before any Save, so the repair has to be committed
        // while the store opens, not just held in memory.
        EXPECT_THAT(RowsOf(file_, "Key_Z"), ElementsAre("7")) << "written again in order";
        // Overwrites the key that was doubled and one that was not. If the order were still wrong,
        // these writes could add rows again and the next open might return an old value; Key_P
        // checks that an untouched key survives.
        store.SetInt("Key_Z", 8);
        store.SetInt("Key_M", 9);
        store.Save();
    }
    SqlitePreferenceStore again(file_);
    EXPECT_EQ(again.GetInt("Key_Z", 0), 8);
    EXPECT_EQ(again.GetInt("Key_M", 0), 9);
    EXPECT_EQ(again.GetInt("Key_P", 0), 3);
}

// A journal left under the old name would be taken by SQLite for the new file's own, and the
// damaged copy would lose the commits it holds.
TEST_F(DamagedFileTest, ItsJournalsFollowItUnderTheNewName) {
    const std::string garbage(3000, 'g');
    WriteFile(file_, garbage);
    WriteFile(dir_ / "prefs.sqlite3-wal", "wal bytes");
    WriteFile(dir_ / "prefs.sqlite3-journal", "journal bytes");
    WriteFile(dir_ / "prefs.sqlite3-shm", "shm bytes");
    std::string aside;
    {
        LogCapture log;
        SqlitePreferenceStore store(file_);
        auto copies = DamagedCopies(dir_);
        ASSERT_EQ(copies.size(), 3u);
        aside = copies[0];  // sorted: the main file's name is the prefix of the others
        // Three names from four files: the "-shm" file gets no copy, being an index that SQLite
        // can rebuild from the "-wal" file.
        EXPECT_THAT(copies, ElementsAre(aside, aside + "-journal", aside + "-wal"));
    }
    EXPECT_EQ(ReadFile(dir_ / aside), garbage);
    EXPECT_EQ(ReadFile(dir_ / (aside + "-wal")), "wal bytes");
    EXPECT_EQ(ReadFile(dir_ / (aside + "-journal")), "journal bytes");
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite3-journal"));
}

// Both files can be set aside within the same second and so get the same time stamp, in which case
// the names must still differ. The second write replaces the working store that the first check
// left behind.
TEST_F(DamagedFileTest, ASecondDamagedFileNeverReplacesTheFirstCopy) {
    const std::string first(2000, '1');
    const std::string second(3000, '2');
    WriteFile(file_, first);
    std::string firstAside = ExpectKeptAside(first);
    WriteFile(file_, second);
    std::string secondAside = ExpectKeptAside(second);
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(ReadFile(dir_ / firstAside), first);
    EXPECT_EQ(ReadFile(dir_ / secondAside), second);
}

TEST_F(DamagedFileTest, MovingAsideSkipsEveryNameAlreadyTaken) {
    WriteFile(file_, "damaged");
    WriteFile(dir_ / "prefs.sqlite3-wal", "wal");
    WriteFile(dir_ / "prefs.sqlite3.damaged-20240101-000000", "older copy");
    WriteFile(dir_ / "prefs.sqlite3.damaged-20240101-000000-2-wal", "older wal");
    // The stamp is passed in, so the clash of names does not depend on the clock.
    fs::path aside = engine::MoveDamagedFileAside(file_, "20240101-000000");
    // The plain name is taken by an older copy. With "-2" the main name is free but its "-wal"
    // name is not, and the file and its journals must share one base name, so the whole group
    // moves on to "-3".
    EXPECT_EQ(aside, dir_ / "prefs.sqlite3.damaged-20240101-000000-3");
    EXPECT_EQ(ReadFile(aside), "damaged");
    EXPECT_EQ(ReadFile(dir_ / "prefs.sqlite3.damaged-20240101-000000-3-wal"), "wal");
    EXPECT_EQ(ReadFile(dir_ / "prefs.sqlite3.damaged-20240101-000000"), "older copy");
    EXPECT_EQ(ReadFile(dir_ / "prefs.sqlite3.damaged-20240101-000000-2-wal"), "older wal");
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite3-wal"));
}

// Checks the shape alone: eight digits, a dash at index 8 and six more digits make 15 characters.
// The fixed width is what lets names with this stamp sort by time.
TEST(DamagedFileStampTest, IsTheUtcTimeInSortableDigits) {
    std::string stamp = engine::DamagedFileStamp();
    ASSERT_EQ(stamp.size(), 15u);
    EXPECT_EQ(stamp[8], '-');
    EXPECT_EQ(stamp.find_first_not_of("0123456789-"), std::string::npos);
}

// --- unwritable storage ---

TEST_F(SqlitePreferenceStoreTest, ASaveIntoAnUnwritablePlaceThrowsAndKeepsThePendingValues) {
    // A regular file where the folder should be: no user, root included, can create
    // the store there.
    const fs::path folder = dir_ / "data";
    WriteFile(folder, "not a folder");
    const fs::path file = folder / "prefs.sqlite3";
    LogCapture log;
    SqlitePreferenceStore store(file);
    // The constructor does not throw when the file cannot be opened; it logs a warning, and the
    // store goes on working from memory.
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(log.Contains(LogType::Warning, file.string()));

    store.SetInt("CurrentLevel", 5);
    store.SetString("UserSettings_Language", "German");
    ExpectRefused([&] { store.Save(); });
    // The second try shows that a failed Save neither drops the pending values nor changes how the
    // next one fails.
    ExpectRefused([&] { store.Save(); });
    EXPECT_EQ(store.PendingCount(), 2u);
    EXPECT_EQ(store.GetInt("CurrentLevel", 0), 5);
    EXPECT_EQ(store.GetString("UserSettings_Language"), "German");

    // Once the place can be written, the next Save writes what was kept.
    fs::remove(folder);
    fs::create_directory(folder);
    // The same store object opens the file again from within Save; no new store is needed after
    // the obstacle is gone.
    store.Save();
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.PendingCount(), 0u);
    auto result = RunHelper(
        {file.string(), "get-int", "CurrentLevel", "0", "get-string", "UserSettings_Language", ""});
    EXPECT_THAT(result.lines, ElementsAre("5", "German"));
}

TEST_F(SqlitePreferenceStoreTest, ASaveOnAFullDiskThrowsAndALaterSaveWritesTheKeptValues) {
    // The child caps the size of the files it may write, which fails writes as a full
    // disk does, then lifts the cap and saves again.
    auto result = RunHelper({file_.string(),
                             "set-int",
                             "Small",
                             "1",
                             "save",
                             "limit-file-size",
                             "65536",
                             "set-string-size",
                             "Big",
                             "400000",
                             "x",
                             "set-int",
                             "Other",
                             "2",
                             "save",
                             "get-int",
                             "Other",
                             "0",
                             "get-string",
                             "Small",
                             "",
                             "pending",
                             "unlimit-file-size",
                             "save",
                             "pending"});
    ASSERT_TRUE(result.ExitedCleanly());
    // Big needs 400,000 bytes against a cap of 65,536, so the Save fails as a whole and the small
    // Other stays pending with it, giving "2" pending. Other is still readable as 2, and Small
    // reads as the empty default because it holds an integer. After the cap is lifted the retry
    // prints "saved" and nothing is pending.
    EXPECT_THAT(result.lines, ElementsAre("saved", "error: Could not store preference value", "2",
                                          "", "2", "saved", "0"));
    LogCapture log;
    SqlitePreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("Small", 0), 1);
    EXPECT_EQ(store.GetInt("Other", 0), 2);
    // The full length shows that the failed attempt left no cut-off value behind, and the empty
    // log that it did not damage the file.
    EXPECT_EQ(store.GetString("Big"), std::string(400000, 'x'));
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
