/*
 * Finds the two folders assets are read from, one for hand-made files and one for generated ones.
 * Each lookup takes the first answer among a path set by code, an environment variable, a folder
 * near the executable and a path fixed at build time. Nothing found is cached, so a new setting
 * counts from the next call. AssetPath() tries the hand-made root before the generated one.
 */
#include "engine/resources/AssetRoot.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

struct ExplicitRoot {
    std::mutex mutex;
    std::optional<std::filesystem::path> path;
};

// Built on first use, so it also works during the start-up of other static objects.
ExplicitRoot& Explicit() {
    static ExplicitRoot root;
    return root;
}

ExplicitRoot& ExplicitGenerated() {
    static ExplicitRoot root;
    return root;
}

std::optional<std::filesystem::path> Read(ExplicitRoot& root) {
    std::lock_guard lock(root.mutex);
    // The copy is made while the lock is held, so callers never see a path half replaced.
    return root.path;
}

// `levelsUp` folders above the executable's own folder, then `name`, if it is a folder.
std::optional<std::filesystem::path> BesideExecutable(int levelsUp, const char* name) {
    std::error_code error;
    auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error)
        return std::nullopt;
    // For /p/build/bin/game, two levels up lead from /p/build/bin to /p, and the candidate is
    // /p/assets.
    for (int i = 0; i < levelsUp; ++i)
        folder = folder.parent_path();
    auto candidate = folder / name;
    if (!std::filesystem::is_directory(candidate, error))
        return std::nullopt;
    return candidate;
}

std::optional<std::filesystem::path> FromEnvironment(const char* variable) {
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv(variable); env != nullptr && *env != '\0')
        return std::filesystem::path(env);
    return std::nullopt;
}

}  // namespace

// Passing nullopt brings back the search through the other places.
void SetAssetRoot(std::optional<std::filesystem::path> root) {
    std::lock_guard lock(Explicit().mutex);
    Explicit().path = std::move(root);
}

std::filesystem::path AssetRoot() {
    if (auto root = Read(Explicit()))
        return *root;
    if (auto env = FromEnvironment("DEEPDROP_ASSETS"))
        return *env;
    if (auto beside = BesideExecutable(2, "assets"))
        return *beside;
    return std::filesystem::path(DEEPDROP_SOURCE_DIR) / "assets";
}

void SetGeneratedAssetRoot(std::optional<std::filesystem::path> root) {
    std::lock_guard lock(ExplicitGenerated().mutex);
    ExplicitGenerated().path = std::move(root);
}

std::filesystem::path GeneratedAssetRoot() {
    if (auto root = Read(ExplicitGenerated()))
        return *root;
    if (auto env = FromEnvironment("DEEPDROP_GENERATED_ASSETS"))
        return *env;
    if (auto beside = BesideExecutable(1, "generated-assets"))
        return *beside;
    return DEEPDROP_GENERATED_ASSETS_DIR;
}

std::filesystem::path AssetPath(const std::filesystem::path& relative) {
    std::error_code error;
    auto handMade = AssetRoot() / relative;
    // With the error code, a failed check does not throw but falls through to the generated root,
    // whose path is returned without a check.
    if (std::filesystem::is_regular_file(handMade, error))
        return handMade;
    return GeneratedAssetRoot() / relative;
}

}  // namespace engine
