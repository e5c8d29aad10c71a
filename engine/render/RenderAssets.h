#pragma once
// Textures, sprites, materials and meshes by name, loaded on first use and kept for the
// run (a texture keeps its size; its pixels are read when drawn and let go once the
// device has them, see Texture.h). Where they come from (each through AssetPath: hand-made assets
// first, then the ones our tools generate at build time):
//   texture "coin"                  art/coin.png
//   sprite  "coin"                  the texture of that name, shaped by the optional
//                                   art/coin.sprite.json:
//                                   {"pixelsPerUnit": 128, "pivot": [0.5, 0.5],
//                                    "border": [left, bottom, right, top]}
//                                   (without it: pivot in the middle, one unit tall)
//   material "mat_wall_magma_core"  materials/mat_wall_magma_core.json:
//                                   {"texture": "wall_magma_core", "color": [r, g, b, a],
//                                    "blend": "opaque" | "transparent" | "additive",
//                                    "filter": "point" | "bilinear",
//                                    "properties": [{"name": "_Glow", "float": 0.5},
//                                                   {"name": "_Rim", "color": [...]}]}
//                                   (every field optional)
//   mesh    "block_lu_edged"        meshes/block_lu_edged.json:
//                                   {"vertices": [x, y, z, ...], "uv": [u, v, ...],
//                                    "colors": [r, g, b, a, ...], "triangles": [...]}
//
// A name that cannot be loaded (no file, a broken file) gets one warning naming it and
// what went wrong, and a stand-in that is plainly visible: the magenta checker texture,
// a material showing it, a one-unit quad mesh. Nothing throws.
//
// Main thread only. RenderAssets::Shared() is the process's library; tests may make
// their own or Provide() stand-ins.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

struct StringViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class RenderAssets {
  public:
    static RenderAssets& Shared();

    // Each returns the same object for the same name for as long as the library lives.
    TexturePtr GetTexture(std::string_view name);
    SpritePtr GetSprite(std::string_view name);
    MaterialPtr GetMaterial(std::string_view name);
    MeshPtr GetMesh(std::string_view name);

    // True when the name loads without falling back to a stand-in (it may load it).
    bool HasTexture(std::string_view name);
    bool HasMaterial(std::string_view name);
    bool HasMesh(std::string_view name);

    // Puts an asset in place of its file (tests, code-made art).
    void Provide(TexturePtr texture);
    void Provide(MaterialPtr material);
    void Provide(SpritePtr sprite);
    void Provide(std::string name, MeshPtr mesh);

    // The stand-ins.
    const TexturePtr& PlaceholderTexture();
    // White, transparent, untextured: what a renderer without a material draws with.
    const MaterialPtr& DefaultMaterial();

    // Forgets everything loaded (and the warnings given).
    void Clear();

    static std::filesystem::path TextureFile(std::string_view name);
    static std::filesystem::path SpriteFile(std::string_view name);
    static std::filesystem::path MaterialFile(std::string_view name);
    static std::filesystem::path MeshFile(std::string_view name);

  private:
    template <class T>
    using Cache = std::unordered_map<std::string, T, StringViewHash, std::equal_to<>>;

    TexturePtr LoadTexture(std::string_view name);
    SpritePtr LoadSprite(std::string_view name);
    MaterialPtr LoadMaterial(std::string_view name);
    MeshPtr LoadMesh(std::string_view name);
    void WarnOnce(std::string_view kind, std::string_view name, std::string_view why);

    Cache<TexturePtr> textures_;
    Cache<SpritePtr> sprites_;
    Cache<MaterialPtr> materials_;
    Cache<MeshPtr> meshes_;
    std::set<std::string, std::less<>> warned_;
    TexturePtr placeholder_;
    MaterialPtr defaultMaterial_;
};

}  // namespace engine
