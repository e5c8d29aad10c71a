#pragma once
// Two small shared caches of the block meshes' looks, each entry counted by the objects
// that use it: MaterialPool (one material per key and look) and PropertyBlockPool (one
// set of per-object overrides per key, property and texture). The block template takes
// its pieces' material and their atlas from them, so every block of a level shares one
// of each, and both go when the level's last block is destroyed.
//
// An entry lives until its last user is destroyed (or Clear). A user is a scene object;
// renting again with one that already uses the entry changes nothing. Process-wide;
// main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace Scripts::Mesh {

class MaterialPool {
  public:
    // The material under key + "_" + the look's name: made the first time from `shader`
    // (a material whose settings are the look: blend, tint, values) with `texture` as
    // its "_MainTex", then the same one for every later rent, whatever texture those
    // pass. `user` is counted until it is destroyed.
    static engine::MaterialPtr Rent(std::string_view key, const engine::Material& shader,
                                    engine::TexturePtr texture, engine::GameObject& user);
    static void Clear();

    static std::size_t EntryCount();
    // The users of the entry under the full key ("Block_mat_block_meadow_caves"); 0 when
    // there is none.
    static std::size_t UserCount(std::string_view fullKey);
};

class PropertyBlockPool {
  public:
    // The overrides under key, property and the texture's id joined by "_": made the
    // first time with `texture` under `property`, logged with the pool's size and keys.
    // Renderers copy what they are given (Renderer::SetPropertyBlock); the set stays
    // valid while the entry lives.
    static const engine::MaterialPropertyBlock& Rent(std::string_view key,
                                                     std::string_view property,
                                                     engine::TexturePtr texture,
                                                     engine::GameObject& user);
    static void Clear();

    static std::size_t EntryCount();
};

}  // namespace Scripts::Mesh
