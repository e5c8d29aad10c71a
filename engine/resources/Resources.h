#pragma once
// Settings assets by name: Load<T>("LevelDesigner") reads
// <asset root>/settings/LevelDesigner.json into a T on first use and keeps it for the
// rest of the run (scene loads do not touch it; nothing writes to it). Errors are
// AssetError naming the file and the field.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/resources/AssetReader.h"
#include "engine/resources/AssetRoot.h"

namespace engine {

// Parses one JSON file and hands its root node to `read`. Throws AssetError for a missing
// file or broken JSON; whatever `read` throws passes through.
void ReadJsonFile(const std::filesystem::path& file,
                  const std::function<void(const AssetReader&)>& read);

// Reads and validates a T from one file, uncached (tools and tests use it directly).
template <AssetRecord T>
T ReadAssetFile(const std::filesystem::path& file) {
    T asset{};
    ReadJsonFile(file, [&asset](const AssetReader& root) {
        root.Read(asset);
        if constexpr (ValidatedAsset<T>)
            ValidateAsset(static_cast<const T&>(asset), root);
    });
    return asset;
}

class Resources {
  public:
    static std::filesystem::path SettingsFile(std::string_view name);

    // Any thread; a cached asset is found without touching the file system.
    template <AssetRecord T>
    static const T& Load(std::string_view name);

    // Puts an asset in the cache in place of its file: for tests and tools that play
    // with a table other than the shipped one. Earlier references stay valid.
    template <class T>
    static const T& Provide(std::string_view name, T asset);

    // Forgets every cached asset; the next Load reads the file again. References handed
    // out before stay valid (the old assets are kept alive) but no longer current.
    static void ClearCache();

  private:
    using Loader = std::function<std::shared_ptr<const void>()>;
    static const void* Find(std::string_view name, std::type_index type, const Loader& load);
    static const void* Store(std::string_view name, std::type_index type,
                             std::shared_ptr<const void> asset);
};

template <AssetRecord T>
const T& Resources::Load(std::string_view name) {
    // The path (which may read /proc/self/exe and stat a folder) is built only on a
    // miss: a cached asset costs one map lookup.
    const void* asset = Find(name, typeid(T), [name]() -> std::shared_ptr<const void> {
        return std::make_shared<const T>(ReadAssetFile<T>(SettingsFile(name)));
    });
    return *static_cast<const T*>(asset);
}

template <class T>
const T& Resources::Provide(std::string_view name, T asset) {
    return *static_cast<const T*>(
        Store(name, typeid(T), std::make_shared<const T>(std::move(asset))));
}

}  // namespace engine
