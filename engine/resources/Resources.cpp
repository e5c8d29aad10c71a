/*
 * Reads JSON files and keeps the assets built from them in one process-wide cache, keyed by name
 * and tagged with their C++ type. Find runs the caller's loader only on a miss, while Store and
 * ClearCache move the assets they displace to a retired list. Assets are held as untyped pointers,
 * so the recorded type is what makes the cast back to T in Load valid. All three hold the same
 * mutex from start to end, loading included.
 */
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <system_error>
#include <vector>

namespace engine {

namespace {

struct CachedAsset {
    std::type_index type;
    std::shared_ptr<const void> asset;
};

struct Cache {
    std::recursive_mutex mutex;  // a loader may load another asset
    // The transparent comparator lets Find and Store look up a string_view without building a
    // string.
    std::map<std::string, CachedAsset, std::less<>> assets;
    // Replaced and cleared assets stay alive, so no reference handed out ever dangles.
    std::vector<std::shared_ptr<const void>> retired;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

void ReadJsonFile(const std::filesystem::path& file,
                  const std::function<void(const AssetReader&)>& read) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError(name + ": cannot open the file");
    std::string text;
    char chunk[1 << 14];
    // The last, partial read fails yet still delivers bytes, hence the gcount test: 20000 bytes
    // arrive as 16384, then 3616, and a third read of 0 ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // A folder opens like a file and fails only when read.
    if (in.bad()) {
        std::error_code ignored;
        throw AssetError(name + (std::filesystem::is_directory(file, ignored)
                                     ? ": cannot read the file: it is a folder"
                                     : ": cannot read the file"));
    }
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded())
        throw AssetError(name + ": not valid JSON");
    read(AssetReader(root, name, ""));
}

std::filesystem::path Resources::SettingsFile(std::string_view name) {
    return AssetRoot() / "settings" / (std::string(name) + ".json");
}

const void* Resources::Find(std::string_view name, std::type_index type, const Loader& load) {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto found = cache.assets.find(name);
    if (found == cache.assets.end()) {
        // Runs before anything is inserted, so a loader that throws leaves no entry and the next
        // call tries again.
        auto asset = load();
        found = cache.assets.emplace(std::string(name), CachedAsset{type, std::move(asset)}).first;
    }
    if (found->second.type != type)
        throw AssetError(SettingsFile(name).string() + ": already loaded as another type");
    return found->second.asset.get();
}

const void* Resources::Store(std::string_view name, std::type_index type,
                             std::shared_ptr<const void> asset) {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (auto found = cache.assets.find(name); found != cache.assets.end())
        cache.retired.push_back(found->second.asset);
    // Taken now because the next line moves the pointer out of `asset`.
    const void* stored = asset.get();
    cache.assets.insert_or_assign(std::string(name), CachedAsset{type, std::move(asset)});
    return stored;
}

void Resources::ClearCache() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    for (auto& [name, cached] : cache.assets)
        cache.retired.push_back(cached.asset);
    cache.assets.clear();
}

}  // namespace engine
