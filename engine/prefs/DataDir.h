#pragma once
// Where the game keeps its files (the preference store among them).

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

inline constexpr const char* kDataDirEnvironmentVariable = "DEEPDROP_DATA_DIR";

// The data folder, first match wins:
//   1. `commandLineOverride` (the runner passes the value of --data-dir), when not empty;
//   2. $DEEPDROP_DATA_DIR, when set and not empty;
//   3. $XDG_DATA_HOME/deepdrop, when XDG_DATA_HOME is an absolute path (a relative one
//      is ignored, as the XDG base directory rules say);
//   4. $HOME/.local/share/deepdrop (the home folder from the user database when HOME is
//      unset or empty).
// Creates the folder (and its parents) when missing; when that fails it logs a warning
// and returns the folder anyway, so that the store reports the failure on Save. Throws
// std::runtime_error when none of the four gives a folder.
std::filesystem::path ResolveDataDir(std::optional<std::string> commandLineOverride);

}  // namespace engine
