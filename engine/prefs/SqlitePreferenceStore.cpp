#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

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

// A failed SQLite call.
struct SqliteError : std::runtime_error {
    SqliteError(int code_, const std::string& message) : std::runtime_error(message), code(code_) {}
    int code;
};
// A file that is not this store's database.
struct DamagedFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(sqlite3* db, int rc, std::string_view what) {
    throw SqliteError(rc,
                      std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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

// Throws DamagedFile unless the file is a sound database holding this store's schema, or
// an empty one. Returns whether it is empty.
bool CheckFile(sqlite3* db) {
    {
        Statement check(db, "PRAGMA quick_check(1)");
        if (!check.Step())
            throw DamagedFile("the quick check gave no answer");
        std::string verdict = check.Text(0);
        if (verdict != "ok")
            throw DamagedFile("quick check: " + verdict);
    }
    std::int64_t applicationId = PragmaInt(db, "PRAGMA application_id");
    std::int64_t version = PragmaInt(db, "PRAGMA user_version");
    if (applicationId == 0 && version == 0 && SchemaIsEmpty(db))
        return true;
    if (applicationId != kApplicationId)
        throw DamagedFile("not a preference database (application id " +
                          std::to_string(applicationId) + ")");
    if (version != kSchemaVersion)
        throw DamagedFile("unknown schema version " + std::to_string(version));
    Statement schema(db, "SELECT type, name, sql FROM sqlite_master");
    int objects = 0;
    while (schema.Step()) {
        ++objects;
        if (schema.Text(0) != "table" || schema.Text(1) != "prefs" ||
            schema.Text(2) != kCreateTable)
            throw DamagedFile("unexpected schema object " + schema.Text(0) + " " + schema.Text(1));
    }
    if (objects != 1)
        throw DamagedFile("the preference table is missing");
    return false;
}

PreferenceMap LoadValues(sqlite3* db) {
    PreferenceMap values;
    Statement rows(db, "SELECT key, value FROM prefs");
    while (rows.Step()) {
        sqlite3_stmt* row = rows.Get();
        std::string key = rows.Text(0);
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT || key.empty() ||
            key.size() > kMaxPreferenceKeyBytes)
            throw DamagedFile("a key of unexpected type or length");
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                std::int64_t number = sqlite3_column_int64(row, 1);
                if (number < std::numeric_limits<std::int32_t>::min() ||
                    number > std::numeric_limits<std::int32_t>::max())
                    throw DamagedFile("an integer out of range under key " + key);
                values.emplace(std::move(key), static_cast<std::int32_t>(number));
                break;
            }
            case SQLITE_TEXT: {
                std::string text = rows.Text(1);
                if (text.size() > kMaxPreferenceValueBytes)
                    throw DamagedFile("a string too long under key " + key);
                values.emplace(std::move(key), std::move(text));
                break;
            }
            default:
                throw DamagedFile("a value of unexpected type under key " + key);
        }
    }
    return values;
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

// True when something (even a dangling link) stands at `path`, or when we cannot tell.
bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

// Renames `from` to `to` unless `to` exists; returns false when it does.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
    // A hard link fails with EEXIST instead of replacing, which makes the claim atomic.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0)
            return true;
        int error = errno;
        ::unlink(to.c_str());
        throw fs::filesystem_error("cannot remove the original", from, to,
                                   std::error_code(error, std::generic_category()));
    }
    int error = errno;
    if (error == EEXIST)
        return false;
    // File systems without hard links: check, then rename.
    if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
        error == EMLINK) {
        if (Exists(to))
            return false;
        if (::rename(from.c_str(), to.c_str()) == 0)
            return true;
        error = errno;
    }
    throw fs::filesystem_error("cannot move aside", from, to,
                               std::error_code(error, std::generic_category()));
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

}  // namespace

struct SqlitePreferenceStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        sqlite3_finalize(put);
        sqlite3_close_v2(db);
    }

    // Opens the file, checks it and loads its values. Throws DamagedFile for a file that
    // is not this store's database, SqliteError for any other failure.
    static std::unique_ptr<Database> Open(const fs::path& file, PreferenceMap& values);
};

std::unique_ptr<SqlitePreferenceStore::Database> SqlitePreferenceStore::Database::Open(
    const fs::path& file, PreferenceMap& values) {
    // SQLite would first apply a journal lying beside a file that is no database at all;
    // telling such a file by its header keeps the journal as it was found.
    if (!HasDatabaseHeader(file))
        throw DamagedFile("not an SQLite database");
    auto database = std::make_unique<Database>();
    int rc = sqlite3_open_v2(file.c_str(), &database->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        Fail(database->db, rc, "open");
    sqlite3* db = database->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    try {
        bool empty = CheckFile(db);
        // The WAL choice is kept in the file; asking again on an existing one changes
        // nothing. Where WAL is impossible SQLite answers with the mode it kept.
        Statement(db, "PRAGMA journal_mode=WAL").Step();
        Exec(db, "PRAGMA synchronous=FULL");
        Exec(db, "PRAGMA journal_size_limit=4194304");
        if (empty) {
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
        values = LoadValues(db);
        rc = sqlite3_prepare_v2(db, kPut, -1, &database->put, nullptr);
        if (rc != SQLITE_OK)
            Fail(db, rc, kPut);
    } catch (const SqliteError& error) {
        if (IsDamage(error.code))
            throw DamagedFile(error.what());
        throw;
    }
    return database;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file) : file_(std::move(file)) {
    PreferenceMap loaded;
    Open(loaded);
    ReplaceSavedValues(std::move(loaded));
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

bool SqlitePreferenceStore::IsOpen() const {
    return db_ != nullptr;
}

std::string SqlitePreferenceStore::Open(PreferenceMap& saved) {
    PreferenceMap values;
    try {
        db_ = Database::Open(file_, values);
    } catch (const DamagedFile& damaged) {
        db_.reset();
        fs::path aside;
        try {
            aside = MoveDamagedFileAside(file_, DamagedFileStamp());
        } catch (const fs::filesystem_error& error) {
            Log::Warning("Preference file " + Quoted(file_) + " is damaged (" + damaged.what() +
                         ") and could not be moved aside: " + error.what());
            return damaged.what();
        }
        Log::Warning("Preference file " + Quoted(file_) + " is damaged (" + damaged.what() +
                     "); moved it to " + Quoted(aside) + " and started with empty preferences.");
        values.clear();
        try {
            db_ = Database::Open(file_, values);
        } catch (const std::exception& error) {
            db_.reset();
            Log::Warning("Could not open preference file " + Quoted(file_) + ": " + error.what());
            return error.what();
        }
    } catch (const SqliteError& error) {
        db_.reset();
        Log::Warning("Could not open preference file " + Quoted(file_) + ": " + error.what() +
                     "; preferences stay in memory until a save succeeds.");
        return error.what();
    }
    saved = std::move(values);
    return {};
}

void SqlitePreferenceStore::Flush(const PreferenceMap& pending, PreferenceMap& saved) {
    if (pending.empty())
        return;
    if (!db_) {
        std::string why = Open(saved);
        if (!db_)
            throw PreferenceStoreException("cannot open " + file_.string() + ": " + why);
    }
    sqlite3* db = db_->db;
    sqlite3_stmt* put = db_->put;
    try {
        Exec(db, "BEGIN IMMEDIATE");
        for (const auto& [key, value] : pending) {
            sqlite3_reset(put);
            sqlite3_clear_bindings(put);
            int rc =
                sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (rc == SQLITE_OK) {
                if (const auto* number = std::get_if<std::int32_t>(&value)) {
                    rc = sqlite3_bind_int(put, 2, *number);
                } else {
                    const auto& text = std::get<std::string>(value);
                    rc = sqlite3_bind_text(put, 2, text.data(), static_cast<int>(text.size()),
                                           SQLITE_STATIC);
                }
            }
            if (rc == SQLITE_OK)
                rc = sqlite3_step(put);
            if (rc != SQLITE_DONE)
                Fail(db, rc, "write");
        }
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
        Exec(db, "COMMIT");
    } catch (const SqliteError& error) {
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
        // A failed COMMIT may leave the transaction open; a failed write may have ended it.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Warning("Could not save preferences to " + Quoted(file_) + ": " + error.what());
        throw PreferenceStoreException(error.what());
    }
}

fs::path MoveDamagedFileAside(const fs::path& file, std::string_view stamp) {
    constexpr int kMaxAttempts = 10000;
    const std::string base = file.filename().string() + ".damaged-" + std::string(stamp);
    for (int n = 1; n <= kMaxAttempts; ++n) {
        fs::path target = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        if (Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-journal")))
            continue;
        if (!MoveWithoutReplacing(file, target))
            continue;
        // The main file went first: a journal left beside a missing or new, empty file
        // is discarded by SQLite, never applied to it.
        for (const char* suffix : {"-wal", "-journal"}) {
            fs::path sibling = WithSuffix(file, suffix);
            if (Exists(sibling) && !MoveWithoutReplacing(sibling, WithSuffix(target, suffix)))
                throw fs::filesystem_error("the new name of a journal is taken", sibling,
                                           WithSuffix(target, suffix),
                                           std::make_error_code(std::errc::file_exists));
        }
        std::error_code ignored;
        fs::remove(WithSuffix(file, "-shm"), ignored);
        return target;
    }
    throw fs::filesystem_error("no free name to move a damaged file to", file,
                               std::make_error_code(std::errc::file_exists));
}

std::string DamagedFileStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return std::string(text, length);
}

}  // namespace engine
