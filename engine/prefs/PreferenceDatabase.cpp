#include "engine/prefs/PreferenceDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kApplicationId = 0x44447270;  // "DDrp" in the file header
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
// Exactly as SQLite keeps it in sqlite_master; the schema check compares the text.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY CHECK (typeof(key) = 'text'), "
    "value NOT NULL CHECK (typeof(value) = 'text' OR (typeof(value) = 'integer' AND "
    "value BETWEEN -2147483648 AND 2147483647))) WITHOUT ROWID";
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)";

[[noreturn]] void Fail(sqlite3* db, int rc, std::string_view what) {
    throw PreferenceDatabaseError(
        rc, std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Failures that come from where the file lies (permissions, a read-only or full disk, a
// lock, the memory), not from what it holds. Any other failure while reading a file is
// the file's own fault: SQLite answers a wrong schema-format byte or garbled schema text
// with a plain SQLITE_ERROR, which is as much damage as SQLITE_CORRUPT.
bool IsFailureOfTheSurroundings(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_PROTOCOL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return true;
        default:
            return false;
    }
}

void Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(db, rc, sql);
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db), sql_(sql) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK)
            Fail(db, rc, sql);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row to read.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        Fail(db_, rc, sql_);
    }
    sqlite3_stmt* Get() const { return stmt_; }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text,
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

  private:
    sqlite3* db_;
    const char* sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::int64_t PragmaInt(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    return statement.Step() ? sqlite3_column_int64(statement.Get(), 0) : 0;
}

// Whether the database holds no schema at all (a new or empty file).
bool SchemaIsEmpty(sqlite3* db) {
    return PragmaInt(db, "SELECT count(*) FROM sqlite_master") == 0;
}

// Throws DamagedPreferenceFile unless the file is a sound database holding this store's
// schema, or an empty one. Returns whether it is empty.
bool CheckFile(sqlite3* db) {
    {
        Statement check(db, "PRAGMA quick_check(1)");
        if (!check.Step())
            throw DamagedPreferenceFile("the quick check gave no answer");
        std::string verdict = check.Text(0);
        if (verdict != "ok")
            throw DamagedPreferenceFile("quick check: " + verdict);
    }
    std::int64_t applicationId = PragmaInt(db, "PRAGMA application_id");
    std::int64_t version = PragmaInt(db, "PRAGMA user_version");
    if (applicationId == 0 && version == 0 && SchemaIsEmpty(db))
        return true;
    if (applicationId != kApplicationId)
        throw DamagedPreferenceFile("not a preference database (application id " +
                                    std::to_string(applicationId) + ")");
    if (version != kSchemaVersion)
        throw DamagedPreferenceFile("unknown schema version " + std::to_string(version));
    Statement schema(db, "SELECT type, name, sql FROM sqlite_master");
    int objects = 0;
    while (schema.Step()) {
        ++objects;
        if (schema.Text(0) != "table" || schema.Text(1) != "prefs" ||
            schema.Text(2) != kCreateTable)
            throw DamagedPreferenceFile("unexpected schema object " + schema.Text(0) + " " +
                                        schema.Text(1));
    }
    if (objects != 1)
        throw DamagedPreferenceFile("the preference table is missing");
    return false;
}

// A stored value as the store holds it; throws DamagedPreferenceFile for one it cannot.
PreferenceValue ReadValue(sqlite3_stmt* row, int column, const Statement& statement,
                          const std::string& key) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: {
            std::int64_t number = sqlite3_column_int64(row, column);
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max())
                throw DamagedPreferenceFile("an integer out of range under key " + key);
            return static_cast<std::int32_t>(number);
        }
        case SQLITE_TEXT: {
            std::string text = statement.Text(column);
            if (text.size() > kMaxPreferenceValueBytes)
                throw DamagedPreferenceFile("a string too long under key " + key);
            return text;
        }
        default:
            throw DamagedPreferenceFile("a value of unexpected type under key " + key);
    }
}

struct LoadedValues {
    PreferenceMap values;
    // The table's keys are not in the order of its primary key (or a key is there
    // twice). SQLite's quick check does not see it, but its searches go astray: a write
    // adds a second row instead of replacing the first, a scan finds the old one, and
    // even a lookup by key may answer with another key's row.
    bool outOfOrder = false;
};

// Of the rows of a table found out of order, each key at its newest value. A key found
// twice was written by a store that missed the stray row: the write went where a search
// for the key leads, which is where the key stands in order among its neighbours, so the
// copy that stands in order is the newer. When neither (or both) does, the later one.
PreferenceMap NewestValues(std::vector<std::pair<std::string, PreferenceValue>>& rows) {
    const auto inOrder = [&rows](std::size_t i) {
        const std::string& key = rows[i].first;
        return (i == 0 || rows[i - 1].first < key) &&
               (i + 1 == rows.size() || key < rows[i + 1].first);
    };
    std::map<std::string, std::pair<std::size_t, bool>, std::less<>> chosen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool ordered = inOrder(i);
        auto [it, first] = chosen.try_emplace(rows[i].first, i, ordered);
        if (!first && (ordered || !it->second.second))
            it->second = {i, ordered};
    }
    PreferenceMap values;
    for (auto& [key, pick] : chosen)
        values.emplace(key, std::move(rows[pick.first].second));
    return values;
}

LoadedValues LoadValues(sqlite3* db) {
    LoadedValues loaded;
    Statement scan(db, "SELECT key, value FROM prefs");
    std::vector<std::pair<std::string, PreferenceValue>> rows;
    while (scan.Step()) {
        sqlite3_stmt* row = scan.Get();
        std::string key = scan.Text(0);
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT || key.empty() ||
            key.size() > kMaxPreferenceKeyBytes)
            throw DamagedPreferenceFile("a key of unexpected type or length");
        // A scan walks the table in its stored order, which must be the key's (SQLite's
        // BINARY order: bytes, then length, as std::string compares them).
        if (!rows.empty() && !(rows.back().first < key))
            loaded.outOfOrder = true;
        PreferenceValue value = ReadValue(row, 1, scan, key);
        rows.emplace_back(std::move(key), std::move(value));
    }
    if (loaded.outOfOrder) {
        loaded.values = NewestValues(rows);
    } else {
        for (auto& [key, value] : rows)
            loaded.values.emplace_hint(loaded.values.end(), std::move(key), std::move(value));
    }
    return loaded;
}

// Writes the table again from `values`, in key order, in one transaction. Emptying the
// whole table drops its pages without a search, so the disorder cannot get in the way.
void RewriteTable(sqlite3* db, const PreferenceMap& values) {
    Exec(db, "BEGIN IMMEDIATE");
    try {
        Exec(db, "DELETE FROM prefs");
        Statement put(db, kPut);
        for (const auto& [key, value] : values) {
            sqlite3_reset(put.Get());
            sqlite3_clear_bindings(put.Get());
            int rc = sqlite3_bind_text(put.Get(), 1, key.data(), static_cast<int>(key.size()),
                                       SQLITE_STATIC);
            if (rc == SQLITE_OK) {
                if (const auto* number = std::get_if<std::int32_t>(&value)) {
                    rc = sqlite3_bind_int(put.Get(), 2, *number);
                } else {
                    const auto& text = std::get<std::string>(value);
                    rc = sqlite3_bind_text(put.Get(), 2, text.data(), static_cast<int>(text.size()),
                                           SQLITE_STATIC);
                }
            }
            if (rc == SQLITE_OK && put.Step())
                rc = SQLITE_ERROR;
            if (rc != SQLITE_OK)
                Fail(db, rc, "rewrite");
        }
        Exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// False when the file holds bytes that do not start as an SQLite database does. A file
// that is missing, empty or unreadable passes: SQLite decides about it.
bool HasDatabaseHeader(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return true;
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    auto length = static_cast<std::size_t>(in.gcount());
    return length == 0 ||
           (length == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0);
}

// "file:" and the path with every byte but the unreserved ones percent-encoded, so that
// '?', '#' and '%' in a folder name stay part of the path.
std::string ImmutableUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::strchr("-._~/", c) != nullptr;
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri + "?immutable=1";
}

int OpenConnection(const fs::path& file, DatabaseAccess access, sqlite3** db) {
    switch (access) {
        case DatabaseAccess::ReadWrite:
            return sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
        case DatabaseAccess::ReadOnly:
            return sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READONLY, nullptr);
        case DatabaseAccess::Immutable:
            return sqlite3_open_v2(ImmutableUri(file).c_str(), db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    return SQLITE_MISUSE;
}

// Gives a new file the WAL journal and this store's schema; keeps what an existing one
// has.
void PrepareForWriting(sqlite3* db, bool empty) {
    // The WAL choice is kept in the file; asking again on an existing one changes
    // nothing. Where WAL is impossible SQLite answers with the mode it kept.
    Statement(db, "PRAGMA journal_mode=WAL").Step();
    Exec(db, "PRAGMA synchronous=FULL");
    Exec(db, "PRAGMA journal_size_limit=4194304");
    if (!empty)
        return;
    Exec(db, "BEGIN IMMEDIATE");
    try {
        // Another process may have created it while we waited for the lock.
        if (SchemaIsEmpty(db)) {
            Exec(db, kCreateTable);
            Exec(db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
            Exec(db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        }
        Exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Open(const fs::path& file,
                                                             DatabaseAccess access,
                                                             PreferenceMap& values) {
    // SQLite would first apply a journal lying beside a file that is no database at all;
    // telling such a file by its header keeps the journal as it was found.
    if (!HasDatabaseHeader(file))
        throw DamagedPreferenceFile("not an SQLite database");
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase());
    database->file_ = file;
    int rc = OpenConnection(file, access, &database->db_);
    if (rc != SQLITE_OK)
        Fail(database->db_, rc, "open");
    sqlite3* db = database->db_;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    database->readOnly_ =
        access != DatabaseAccess::ReadWrite || sqlite3_db_readonly(db, "main") == 1;
    bool empty = false;
    LoadedValues loaded;
    try {
        empty = CheckFile(db);
        // A file never written holds no table to read.
        if (!empty) {
            loaded = LoadValues(db);
        }
    } catch (const PreferenceDatabaseError& error) {
        // Reading the file failed: unless its surroundings are to blame, the file is.
        if (!IsFailureOfTheSurroundings(error.code))
            throw DamagedPreferenceFile(error.what());
        throw;
    }
    database->repaired_ = loaded.outOfOrder;
    try {
        if (!database->readOnly_) {
            PrepareForWriting(db, empty);
            // Another process may have filled a new file while we waited for its lock.
            if (empty)
                loaded = LoadValues(db);
            // A file that takes no writes is put in order when it takes them again: every
            // open for writing looks once more.
            if (loaded.outOfOrder)
                RewriteTable(db, loaded.values);
            rc = sqlite3_prepare_v2(db, kPut, -1, &database->put_, nullptr);
            if (rc != SQLITE_OK)
                Fail(db, rc, kPut);
        }
    } catch (const PreferenceDatabaseError& error) {
        if (IsDamage(error.code))
            throw DamagedPreferenceFile(error.what());
        throw;
    }
    values = std::move(loaded.values);
    if (struct stat info{}; ::stat(file.c_str(), &info) == 0) {
        database->device_ = info.st_dev;
        database->inode_ = info.st_ino;
    }
    return database;
}

PreferenceDatabase::~PreferenceDatabase() {
    sqlite3_finalize(put_);
    sqlite3_close_v2(db_);
}

bool PreferenceDatabase::HasMoved() const {
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        return true;
    // An immutable connection keeps no identity of its file, and SQLite answers "not
    // moved" for it: compare with what the path named at open.
    struct stat info {};
    if (::stat(file_.c_str(), &info) != 0)
        return true;
    return info.st_dev != device_ || info.st_ino != inode_;
}

void PreferenceDatabase::Put(const std::string& key, const PreferenceValue& value) {
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    int rc = sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            rc = sqlite3_bind_int(put_, 2, *number);
        } else {
            const auto& text = std::get<std::string>(value);
            rc = sqlite3_bind_text(put_, 2, text.data(), static_cast<int>(text.size()),
                                   SQLITE_STATIC);
        }
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(put_);
    if (rc != SQLITE_DONE)
        Fail(db_, rc, "write");
}

void PreferenceDatabase::Write(std::initializer_list<const PreferenceMap*> batches) {
    if (readOnly_)
        throw PreferenceDatabaseError(SQLITE_READONLY, "the file is open for reading only");
    try {
        Exec(db_, "BEGIN IMMEDIATE");
        for (const PreferenceMap* batch : batches)
            for (const auto& [key, value] : *batch)
                Put(key, value);
        sqlite3_reset(put_);
        sqlite3_clear_bindings(put_);
        Exec(db_, "COMMIT");
    } catch (const PreferenceDatabaseError&) {
        sqlite3_reset(put_);
        sqlite3_clear_bindings(put_);
        // A failed COMMIT may leave the transaction open; a failed write may have ended it.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace engine
