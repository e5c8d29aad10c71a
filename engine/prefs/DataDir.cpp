/*
 * Picks the folder for the game's files by trying the sources from most to least explicit, then
 * makes sure it exists. An unset and an empty variable are treated alike, so both fall through to
 * the next source. Only having no candidate at all throws; a folder that cannot be created is just
 * logged.
 */
#include "engine/prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolder() {
    if (auto home = Environment("HOME"))
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with found still null means the user has no entry. pw_dir points into buffer,
    // so it is copied into a string before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return std::string(found->pw_dir);
    return std::nullopt;
}

fs::path ChooseDataDir(const std::optional<std::string>& commandLineOverride) {
    if (commandLineOverride && !commandLineOverride->empty())
        return *commandLineOverride;
    if (auto dir = Environment(kDataDirEnvironmentVariable))
        return *dir;
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "deepdrop";
    if (auto home = HomeFolder())
        return fs::path(*home) / ".local" / "share" / "deepdrop";
    throw std::runtime_error("No data folder: set HOME, XDG_DATA_HOME or " +
                             std::string(kDataDirEnvironmentVariable) + ", or pass --data-dir");
}

}  // namespace

fs::path ResolveDataDir(std::optional<std::string> commandLineOverride) {
    fs::path dir = ChooseDataDir(commandLineOverride);
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    fs::create_directories(dir, error);
    if (error)
        Log::Warning("Could not create the data folder \"" + dir.string() +
                     "\": " + error.message());
    return dir;
}

}  // namespace engine
