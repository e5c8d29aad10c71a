/*
 * Decides which folder the engine loads assets from and records where it looked. It works outward
 * from the running binary's own folder, moves the engine's root only when an installed copy is the
 * better choice, then tests the root the engine ends up with.
 */
#include "app/DesktopAssets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/resources/AssetRoot.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Every asset folder holds this; without it no level can be built.
const fs::path kProbe = fs::path("settings") / "LevelDesigner.json";

// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Reads the link to the running binary, so the current directory does not matter. An empty path
// means it could not be read.
fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

bool Holds(const fs::path& folder) {
    std::error_code error;
    return !folder.empty() && fs::exists(folder / kProbe, error);
}

}  // namespace

AssetSearch LocateDesktopAssets() {
    AssetSearch search;
    auto tried = [&](const fs::path& folder) {
        if (!folder.empty() && std::find(search.lookedIn.begin(), search.lookedIn.end(),
                                         folder.string()) == search.lookedIn.end())
            search.lookedIn.push_back(folder.string());
    };
    const fs::path program = ProgramFolder();
    if (!Set("DEEPDROP_ASSETS") && !program.empty()) {
        // From /src/build/bin this gives /src/assets; for an installed /usr/bin the next line
        // gives /usr/share/deepdrop.
        const fs::path beside = program.parent_path().parent_path() / "assets";
        const fs::path installed = program.parent_path() / "share" / "deepdrop";
        tried(beside);
        tried(installed / "assets");
        // Installed assets come before the source tree the program was built from.
        if (!Holds(beside) && Holds(installed / "assets")) {
            engine::SetAssetRoot(installed / "assets");
            if (!Set("DEEPDROP_GENERATED_ASSETS") &&
                fs::is_directory(installed / "generated-assets"))
                engine::SetGeneratedAssetRoot(installed / "generated-assets");
        }
    }
    // Asked only after the override above, so it returns the installed root if one was set.
    const fs::path root = engine::AssetRoot();
    tried(root);
    search.found = Holds(root);
    return search;
}

}  // namespace app
