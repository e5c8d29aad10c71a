#include "engine/prefs/SqlitePreferenceStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceDatabase.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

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

bool IsNonEmptyFile(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

// Whether a journal beside `file` may hold commits the main file does not have yet.
bool HoldsJournal(const fs::path& file) {
    return IsNonEmptyFile(WithSuffix(file, "-wal")) || IsNonEmptyFile(WithSuffix(file, "-journal"));
}

}  // namespace

void SqlitePreferenceStore::Warn(const std::string& text) const {
    if (warned_.insert(text).second)
        Log::Warning(text);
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

bool SqlitePreferenceStore::IsReadOnly() const {
    return db_ != nullptr && db_->IsReadOnly();
}

std::string SqlitePreferenceStore::Open(PreferenceMap& saved) {
    db_.reset();
    PreferenceMap values;
    try {
        db_ = PreferenceDatabase::Open(file_, DatabaseAccess::ReadWrite, values);
        // SQLite falls back to reading by itself when the file is write-protected.
        if (db_->IsReadOnly())
            WarnReadOnly("the file is write-protected");
        if (db_->Repaired())
            Warn("Preference file " + Quoted(file_) +
                 " held its keys out of order; kept the newest value of each" +
                 (db_->IsReadOnly() ? std::string(" (the file is put in order once it can be "
                                                  "written)")
                                    : std::string(" and wrote them again in order")) +
                 ".");
    } catch (const DamagedPreferenceFile& damaged) {
        if (std::string why = KeepDamagedFileAside(damaged.what()); !why.empty())
            return why;
        values.clear();
        try {
            db_ = PreferenceDatabase::Open(file_, DatabaseAccess::ReadWrite, values);
        } catch (const std::exception& error) {
            db_.reset();
            Warn("Could not open preference file " + Quoted(file_) + ": " + error.what());
            return error.what();
        }
    } catch (const PreferenceDatabaseError& error) {
        db_ = OpenForReading(values, error.what());
        if (!db_)
            return error.what();
    }
    saved = std::move(values);
    return {};
}

std::string SqlitePreferenceStore::KeepDamagedFileAside(const std::string& damage) {
    fs::path aside;
    try {
        aside = MoveDamagedFileAside(file_, DamagedFileStamp());
    } catch (const fs::filesystem_error& error) {
        Warn("Preference file " + Quoted(file_) + " is damaged (" + damage +
             ") and could not be moved aside: " + error.what());
        return damage;
    }
    Warn("Preference file " + Quoted(file_) + " is damaged (" + damage + "); moved it to " +
         Quoted(aside) + " and started with empty preferences.");
    return {};
}

void SqlitePreferenceStore::WarnReadOnly(const std::string& why) const {
    Warn("Preference file " + Quoted(file_) + " cannot be written (" + why +
         "); read the saved preferences from it, new ones stay in memory until a save "
         "succeeds.");
}

std::unique_ptr<PreferenceDatabase> SqlitePreferenceStore::OpenForReading(
    PreferenceMap& values, const std::string& whyNotWritable) {
    for (DatabaseAccess access : {DatabaseAccess::ReadOnly, DatabaseAccess::Immutable}) {
        // The main file alone would miss the commits a journal still holds.
        if (access == DatabaseAccess::Immutable && HoldsJournal(file_))
            break;
        try {
            auto database = PreferenceDatabase::Open(file_, access, values);
            WarnReadOnly(whyNotWritable);
            return database;
        } catch (const DamagedPreferenceFile& damaged) {
            // Left where it is: moving it aside is for when the folder takes writes again.
            Warn("Preference file " + Quoted(file_) + " is damaged (" + damaged.what() +
                 ") and cannot be written (" + whyNotWritable +
                 "); preferences stay in memory until a save succeeds.");
            return nullptr;
        } catch (const PreferenceDatabaseError&) {
            // Try the next way of reading; the first failure is the one reported.
        }
    }
    Warn("Could not open preference file " + Quoted(file_) + ": " + whyNotWritable +
         "; preferences stay in memory until a save succeeds.");
    return nullptr;
}

void SqlitePreferenceStore::Flush(const PreferenceMap& pending, PreferenceMap& saved) {
    if (db_ && db_->HasMoved()) {
        Warn("Preference file " + Quoted(file_) +
             " was removed or replaced while open; writing every preference to a new "
             "file at that path.");
        db_.reset();
        rewriteAll_ = true;
    }
    if (pending.empty() && !rewriteAll_)
        return;
    if (!db_ || db_->IsReadOnly())
        OpenForWriting(saved);
    try {
        if (rewriteAll_)
            db_->Write({&saved, &pending});
        else
            db_->Write({&pending});
    } catch (const PreferenceDatabaseError& error) {
        Warn("Could not save preferences to " + Quoted(file_) + ": " + error.what());
        throw PreferenceStoreException(error.what());
    }
    rewriteAll_ = false;
    // Saving works again: a later failure is news and is told again.
    warned_.clear();
}

void SqlitePreferenceStore::OpenForWriting(PreferenceMap& saved) {
    if (rewriteAll_) {
        // A folder removed with the file existed when the store opened: make it again.
        std::error_code ignored;
        fs::create_directories(file_.parent_path(), ignored);
    }
    PreferenceMap found;
    std::string why = Open(found);
    if (!db_)
        throw PreferenceStoreException("cannot open " + file_.string() + ": " + why);
    if (rewriteAll_) {
        // This run's values win over whatever the path holds now.
        for (const auto& [key, value] : saved)
            found.insert_or_assign(key, value);
    }
    saved = std::move(found);
    if (db_->IsReadOnly())
        throw PreferenceStoreException(file_.string() + " cannot be written");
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
