#pragma once
// The preference store on a file: one SQLite database, by default
// <data folder>/prefs.sqlite3 (see DataDir.h for the folder).
//
// Size limits: a key holds 1 to 1024 bytes, a string value at most 1 MiB
// (kMaxPreferenceKeyBytes, kMaxPreferenceValueBytes); integers are 32-bit signed. Longer
// keys or values are refused with PreferenceStoreException. The whole store is read into
// memory at open, so it is meant for settings and progress, not for bulk data.
//
// Crash safety: WAL journal with synchronous=FULL. Save() runs one BEGIN IMMEDIATE ...
// COMMIT with bound parameters; the commit appends the changed pages to the -wal file
// behind a checksummed commit frame and syncs it before Save returns. A process killed at
// any moment leaves the last transaction either without its commit frame (ignored on the
// next open: every key at its previous value) or with it (every key at its new value);
// the main file changes only through checkpoints, which copy committed pages and can be
// redone. FULL rather than NORMAL because NORMAL, just as safe against a killed process,
// may drop the last saves on a power loss, and saves are rare (save points, quitting), so
// one sync per Save costs nothing that matters. Where the file system cannot do WAL,
// SQLite keeps its rollback journal, which with synchronous=FULL is equally atomic.
//
// Damaged files: a file found at open that is not a database, fails SQLite's quick check,
// does not hold exactly this store's schema, or cannot be read for a reason of its own
// (any failure but those of its surroundings: permissions, a read-only or full disk, a
// lock) is moved aside, together with its -wal and
// -journal files, under a new name that replaces no existing file
// (prefs.sqlite3.damaged-<UTC time>[-n], see MoveDamagedFileAside), a warning naming both
// files goes to engine::Log, and the store starts empty.
//
// A table whose keys are out of primary-key order (which the quick check lets pass, and
// which makes writes add second rows that the next open ignores) is read with each key at
// its newest value and written again in order, with a warning.
//
// Warnings are given once until a save succeeds, however often a failing Save is tried.
//
// A file that can be read but not written (a read-only folder or file, a full disk) is
// opened for reading: its values load as usual and a warning names the file. New writes
// stay pending and are read back; each Save tries to open the file for writing again and
// throws PreferenceStoreException while it cannot. A file that cannot be opened at all
// (missing folder, no permission, locked) leaves the store empty and in memory, with a
// warning naming the file and the same retry on each Save.
//
// A file taken away while open: before writing, Save checks that the path still names
// the open file. When the file (or its folder) was removed, renamed or replaced, the
// store warns once, makes the file (and its folder) again at the path, and writes every
// value it holds, saved and pending, so that the new file holds the whole state; until
// that succeeds each Save throws as above and keeps everything for the next one. A store
// file moved into the path keeps what it holds, except under the keys this run holds,
// which take this run's values.
//
// Destroying the store does not save: the engine calls PlayerPrefs::Save() when the
// application quits.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class PreferenceDatabase;

class SqlitePreferenceStore final : public BufferedPreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens (or creates) the database file and loads every value.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::filesystem::path& File() const { return file_; }
    // Whether the file is open; when not, values live in memory until a Save opens it.
    bool IsOpen() const;
    // Whether the file is open for reading only; Save fails until it can be written.
    bool IsReadOnly() const;

  protected:
    void Flush(const PreferenceMap& pending, PreferenceMap& saved) override;

  private:
    // Opens the file into db_, for writing when it can and otherwise for reading, and
    // replaces `saved` with its values; on failure logs a warning, leaves db_ empty and
    // `saved` as it was, and returns why.
    std::string Open(PreferenceMap& saved);
    std::unique_ptr<PreferenceDatabase> OpenForReading(PreferenceMap& values,
                                                       const std::string& whyNotWritable);
    void WarnReadOnly(const std::string& why) const;
    // Logs a warning once until the next successful save: a store that keeps failing
    // while the game keeps trying does not repeat itself.
    void Warn(const std::string& text) const;
    // Moves the damaged file aside with a warning; returns why when it could not.
    std::string KeepDamagedFileAside(const std::string& damage);
    // Opens the file for a Save; throws PreferenceStoreException when it cannot be written.
    void OpenForWriting(PreferenceMap& saved);

    std::filesystem::path file_;
    std::unique_ptr<PreferenceDatabase> db_;
    // The file was taken away: the next write must hold every value, not only the pending.
    bool rewriteAll_ = false;
    mutable std::set<std::string> warned_;
};

// Moves a damaged database file to "<file>.damaged-<stamp>", or "<stamp>-2", "-3", ...
// when a file of that name (or its -wal or -journal sibling) already exists; its -wal
// and -journal siblings, when present, follow under the new name plus "-wal" and
// "-journal", so the moved copy opens as it was. No existing file is ever replaced. A
// -shm sibling (an index SQLite rebuilds) is removed. Returns the new name of `file`;
// throws std::filesystem::filesystem_error when the file cannot be moved.
std::filesystem::path MoveDamagedFileAside(const std::filesystem::path& file,
                                           std::string_view stamp);

// The current UTC time as "YYYYMMDD-HHMMSS", the stamp of a damaged file's new name.
std::string DamagedFileStamp();

}  // namespace engine
