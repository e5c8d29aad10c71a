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

ExplicitRoot& Explicit() {
    static ExplicitRoot root;
    return root;
}

std::optional<std::filesystem::path> BesideExecutable() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    auto candidate = executable.parent_path().parent_path().parent_path() / "assets";
    if (!std::filesystem::is_directory(candidate, error))
        return std::nullopt;
    return candidate;
}

}  // namespace

void SetAssetRoot(std::optional<std::filesystem::path> root) {
    std::lock_guard lock(Explicit().mutex);
    Explicit().path = std::move(root);
}

std::filesystem::path AssetRoot() {
    {
        std::lock_guard lock(Explicit().mutex);
        if (Explicit().path)
            return *Explicit().path;
    }
    if (const char* env = std::getenv("DEEPDROP_ASSETS"); env != nullptr && *env != '\0')
        return env;
    if (auto beside = BesideExecutable())
        return *beside;
    return std::filesystem::path(DEEPDROP_SOURCE_DIR) / "assets";
}

}  // namespace engine
