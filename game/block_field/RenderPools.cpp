/*
 * Finds or makes an entry under a composed key, then ties it to the lifetime of the object that
 * rents it. Both pools share AddUser, whose destroy callback takes the user off the entry's list
 * and erases the entry when that list is empty. The maps are function-local statics without locks,
 * so every call must come from the same thread. Clear drops entries whether or not they still have
 * users.
 */
#include "game/block_field/RenderPools.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"

namespace Scripts::Mesh {

namespace {

// The id is stored beside the reference so the destroy callback can match the user by number,
// without reaching into an object that is going away.
struct User {
    engine::Ref<engine::GameObject> object;
    std::int64_t id = 0;
    engine::CancellationRegistration onDestroy;
};

// The users of one entry, each removed when it is destroyed; `release` runs when the
// last one goes.
struct Users {
    std::vector<User> list;

    bool Has(const engine::GameObject& user) const {
        for (const User& u : list)
            if (u.id == user.InstanceId())
                return true;
        return false;
    }
};

// The transparent comparison lets UserCount search with a string_view without building a string.
// Each entry has its own allocation, so its address stays the same while others come and go.
template <class Entry>
using Pool = std::map<std::string, std::unique_ptr<Entry>, std::less<>>;

// Adds `user` to the entry under `key` of `pool`, removing it again (and the entry
// with its last user) when the user is destroyed.
template <class Entry>
void AddUser(Pool<Entry>& pool, const std::string& key, Entry& entry, engine::GameObject& user) {
    // A repeated rent must not add the user twice or register a second callback; UserCount counts
    // objects, not rents.
    if (entry.users.Has(user))
        return;
    const std::int64_t id = user.InstanceId();
    User added{&user, id, {}};
    // Captures the key and id rather than the entry, which Clear may have removed by then. If the
    // key has since been rented anew by another object, the old id matches nobody and the new
    // entry stays.
    added.onDestroy = user.GetCancellationTokenOnDestroy().Register([&pool, key, id] {
        auto it = pool.find(key);
        if (it == pool.end())
            return;
        auto& list = it->second->users.list;
        std::erase_if(list, [id](const User& u) { return u.id == id; });
        if (list.empty())
            pool.erase(it);
    });
    entry.users.list.push_back(std::move(added));
}

struct MaterialEntry {
    engine::MaterialPtr material;
    Users users;
};

struct PropertyBlockEntry {
    engine::MaterialPropertyBlock block;
    Users users;
};

Pool<MaterialEntry>& Materials() {
    static Pool<MaterialEntry> pool;
    return pool;
}

Pool<PropertyBlockEntry>& PropertyBlocks() {
    static Pool<PropertyBlockEntry> pool;
    return pool;
}

}  // namespace

engine::MaterialPtr MaterialPool::Rent(std::string_view key, const engine::Material& shader,
                                       engine::TexturePtr texture, engine::GameObject& user) {
    auto& pool = Materials();
    // The texture is not part of this key: "A" with a look named "B" gives "A_B" whatever texture
    // is passed.
    const std::string fullKey = std::string(key) + "_" + shader.Name();
    auto it = pool.find(fullKey);
    if (it == pool.end()) {
        auto entry = std::make_unique<MaterialEntry>();
        // A clone takes the texture, so the caller's look material keeps its own settings.
        entry->material = shader.Clone(fullKey);
        entry->material->SetMainTexture(std::move(texture));
        it = pool.emplace(fullKey, std::move(entry)).first;
    }
    MaterialEntry& entry = *it->second;
    engine::MaterialPtr material = entry.material;
    AddUser(pool, fullKey, entry, user);
    return material;
}

void MaterialPool::Clear() {
    // The users' callbacks may still fire later; they find no entry under their key and return.
    Materials().clear();
}

std::size_t MaterialPool::EntryCount() {
    return Materials().size();
}

std::size_t MaterialPool::UserCount(std::string_view fullKey) {
    const auto& pool = Materials();
    auto it = pool.find(fullKey);
    return it == pool.end() ? 0 : it->second->users.list.size();
}

const engine::MaterialPropertyBlock& PropertyBlockPool::Rent(std::string_view key,
                                                             std::string_view property,
                                                             engine::TexturePtr texture,
                                                             engine::GameObject& user) {
    auto& pool = PropertyBlocks();
    // Here the texture does count: key "k", property "_MainTex" and texture id 7 give
    // "k__MainTex_7", and a null texture uses id 0. The id must be read before the texture is
    // moved into the block below.
    const std::string fullKey = std::string(key) + "_" + std::string(property) + "_" +
                                std::to_string(texture ? texture->Id() : 0);
    auto it = pool.find(fullKey);
    if (it == pool.end()) {
        auto entry = std::make_unique<PropertyBlockEntry>();
        entry->block.SetTexture(property, std::move(texture));
        it = pool.emplace(fullKey, std::move(entry)).first;
        // Built after the insert, so the logged list includes the new entry. Finding an existing
        // entry logs nothing.
        std::string keys;
        for (const auto& [name, unused] : pool)
            keys += (keys.empty() ? "" : ", ") + name;
        engine::Log::Message("PropertyBlockプール数: " + std::to_string(pool.size()) + "\n" + keys);
    }
    PropertyBlockEntry& entry = *it->second;
    AddUser(pool, fullKey, entry, user);
    // A reference into the entry, not a copy: it ends when the entry's last user is destroyed or
    // the pool is cleared.
    return entry.block;
}

void PropertyBlockPool::Clear() {
    PropertyBlocks().clear();
}

std::size_t PropertyBlockPool::EntryCount() {
    return PropertyBlocks().size();
}

}  // namespace Scripts::Mesh
