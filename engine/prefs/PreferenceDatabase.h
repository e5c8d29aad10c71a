#pragma once
// One SQLite connection to a preference file, the part of SqlitePreferenceStore that
// speaks SQLite: opening and checking the file, reading every value, writing batches in
// one transaction, and telling whether the file's path still names the open file. The
// store decides what to do when any of it fails. Not locked: the store holds its lock
// around every call.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The file is not this store's database: not SQLite, failing the quick check, holding
// another schema, or failing to be read for any reason of its own (whatever SQLite's
// error class; only failures of its surroundings, see PreferenceDatabaseError, are not
// damage).
struct DamagedPreferenceFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failure of the file's surroundings: cannot open, cannot write, locked, disk full,
// out of memory ...
struct PreferenceDatabaseError : std::runtime_error {
    PreferenceDatabaseError(int code_, const std::string& message)
        : std::runtime_error(message), code(code_) {}
    int code;  // SQLite's extended result code
};

enum class DatabaseAccess {
    ReadWrite,  // creates the file and its schema when missing
    ReadOnly,   // reads under SQLite's locks; in WAL mode it needs the -shm file or a
                // folder it may create it in
    Immutable,  // reads the main file alone, without locks or side files: for a folder
                // or disk that takes no writes, and only when no journal holds commits
};

class PreferenceDatabase {
  public:
    // Opens `file`, checks it and reads its values into `values`. Throws
    // DamagedPreferenceFile for a file that is not this store's, PreferenceDatabaseError
    // for any other failure. A table whose keys are out of order is read with each key
    // at its newest value and, when the file takes writes, written again in order
    // (Repaired() then says so).
    static std::unique_ptr<PreferenceDatabase> Open(const std::filesystem::path& file,
                                                    DatabaseAccess access, PreferenceMap& values);
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Opened for reading, or opened read-write but SQLite could only read (the file
    // itself is write-protected). Write then always fails.
    bool IsReadOnly() const { return readOnly_; }
    // The table's keys were found out of order at open (and put in order when writable).
    bool Repaired() const { return repaired_; }

    // Whether the path no longer names the open file: removed (alone or with its folder),
    // renamed, or replaced by another file or a folder. Writes would then go to a file
    // no one will open again. (Closing such a connection is safe: SQLite then neither
    // checkpoints nor removes the journal by its name, which may be another file's now.)
    bool HasMoved() const;

    // Stores every value of every batch, later batches winning, in one transaction.
    // Throws PreferenceDatabaseError having stored none.
    void Write(std::initializer_list<const PreferenceMap*> batches);

  private:
    PreferenceDatabase() = default;
    void Put(const std::string& key, const PreferenceValue& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    bool readOnly_ = false;
    bool repaired_ = false;
    std::filesystem::path file_;
    // The file's identity at open, for connections SQLite cannot answer HasMoved for.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

}  // namespace engine
