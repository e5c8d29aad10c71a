/*
 * Loads textures, sprites, materials and meshes by name and caches them. A Get call looks in its
 * cache, otherwise loads and stores whatever came back, placeholders included, so a broken file is
 * not read again until Clear. Sprites and materials take their textures through GetTexture and so
 * share them. JSON files are first read into records, whose ReadFields overloads check the values
 * before the loaders use them. Exceptions raised while loading end as warnings, and the caller
 * still gets something to draw.
 */
#include "engine/render/RenderAssets.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/AssetRoot.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// The optionals tell a value that was left out from one that was given; an entry may carry both
// kinds.
struct PropertyRecord {
    std::string name;
    std::optional<Color> color;
    std::optional<float> value;
};

void ReadFields(const AssetReader& reader, PropertyRecord& out) {
    reader.Field("name", out.name);
    if (reader.Has("color")) {
        Color c;
        reader.Field("color", c);
        out.color = c;
    }
    if (reader.Has("float")) {
        float f = 0;
        reader.Field("float", f);
        out.value = f;
    }
    if (!out.color && !out.value)
        reader.Fail("needs a \"color\" or a \"float\"");
}

// The defaults are what a missing key means. An empty filter leaves the texture's own filter
// alone.
struct MaterialRecord {
    std::string texture;
    Color color = Color::White();
    std::string blend = "transparent";
    std::string filter;
    std::vector<PropertyRecord> properties;
};

void ReadFields(const AssetReader& reader, MaterialRecord& out) {
    reader.OptionalField("texture", out.texture);
    reader.OptionalField("color", out.color);
    reader.OptionalField("blend", out.blend);
    reader.OptionalField("filter", out.filter);
    reader.OptionalField("properties", out.properties);
    // Checked here so that LoadMaterial can take whatever is neither opaque nor additive as
    // transparent.
    if (out.blend != "opaque" && out.blend != "transparent" && out.blend != "additive")
        reader.Member("blend").Fail("expected \"opaque\", \"transparent\" or \"additive\"");
    if (!out.filter.empty() && out.filter != "point" && out.filter != "bilinear")
        reader.Member("filter").Fail("expected \"point\" or \"bilinear\"");
}

// 0 and empty lists stand for "not given"; LoadSprite then keeps its own defaults.
struct SpriteRecord {
    float pixelsPerUnit = 0;
    std::vector<float> pivot;
    std::vector<float> border;
};

void ReadFields(const AssetReader& reader, SpriteRecord& out) {
    reader.OptionalField("pixelsPerUnit", out.pixelsPerUnit);
    reader.OptionalField("pivot", out.pivot);
    reader.OptionalField("border", out.border);
    // Has tells a written 0, which is an error, from the 0 of a missing key.
    if (reader.Has("pixelsPerUnit") && !(out.pixelsPerUnit > 0 && std::isfinite(out.pixelsPerUnit)))
        reader.Member("pixelsPerUnit").Fail("must be a finite number greater than 0");
    if (reader.Has("pivot") && out.pivot.size() != 2)
        reader.Member("pivot").Fail("expected [x, y]");
    for (float v : out.pivot)
        if (!std::isfinite(v))
            reader.Member("pivot").Fail("must hold finite numbers");
    if (reader.Has("border") && out.border.size() != 4)
        reader.Member("border").Fail("expected [left, bottom, right, top]");
    for (float v : out.border)
        if (!(v >= 0 && std::isfinite(v)))
            reader.Member("border").Fail("must hold finite numbers of 0 or more");
}

// Borders are texture pixels inside the sprite: the opposite two together fit its side.
void CheckBorder(const std::filesystem::path& file, const SpriteRecord& record, float width,
                 float height) {
    // Needs all four border values, in the order left, bottom, right, top. A sum equal to the side
    // passes: 8 + 8 fits a 16 pixel texture and leaves a middle of no width. The exception is
    // caught in LoadSprite.
    const auto& b = record.border;
    const auto fail = [&](const std::string& what) {
        throw AssetError(file.string() + ": border: " + what);
    };
    if (b[0] + b[2] > width)
        fail("left and right (" + std::to_string(b[0]) + " + " + std::to_string(b[2]) +
             ") are wider than the texture (" + std::to_string(width) + " pixels)");
    if (b[1] + b[3] > height)
        fail("bottom and top (" + std::to_string(b[1]) + " + " + std::to_string(b[3]) +
             ") are taller than the texture (" + std::to_string(height) + " pixels)");
}

// Flat lists of numbers: 12 in `vertices` make 4 vertices, which then need 8 in `uv` and 16 in
// `colors`, or none at all.
struct MeshRecord {
    std::vector<float> vertices;
    std::vector<float> uv;
    std::vector<float> colors;
    std::vector<int> triangles;
};

void ReadFields(const AssetReader& reader, MeshRecord& out) {
    reader.Field("vertices", out.vertices);
    reader.OptionalField("uv", out.uv);
    reader.OptionalField("colors", out.colors);
    reader.Field("triangles", out.triangles);
    if (out.vertices.size() % 3 != 0)
        reader.Member("vertices").Fail("expected x, y, z for every vertex");
    const std::size_t count = out.vertices.size() / 3;
    if (!out.uv.empty() && out.uv.size() != count * 2)
        reader.Member("uv").Fail("expected u, v for every vertex");
    if (!out.colors.empty() && out.colors.size() != count * 4)
        reader.Member("colors").Fail("expected r, g, b, a for every vertex");
}

// A unit square around the origin, for meshes that cannot be loaded. Its v runs upwards, and both
// triangles wind the same way.
MeshPtr QuadMesh(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    const std::array<Vec3, 4> v{Vec3{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const std::array<Vec2, 4> uv{Vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::array<int, 6> tris{0, 1, 2, 0, 2, 3};
    mesh->SetVertices(v);
    mesh->SetUv(uv);
    mesh->SetTriangles(tris);
    return mesh;
}

// The one colour of a sliced sprite's middle, if it has only one.
std::optional<Rgba8> FlatMiddle(const Sprite& sprite) {
    const Image& image = sprite.texture->Pixels();
    const int x0 = static_cast<int>(sprite.rect.x + sprite.border.left);
    const int x1 = static_cast<int>(sprite.rect.XMax() - sprite.border.right);
    // Sprite rectangles count rows from the bottom, images from the top.
    const int y0 = image.Height() - static_cast<int>(sprite.rect.YMax() - sprite.border.top);
    // In a picture 64 rows high with 8 pixel borders at top and bottom, y0 is 64 - 56 = 8 and y1
    // is 64 - 8 = 56, so rows 8 to 55 are compared.
    const int y1 = image.Height() - static_cast<int>(sprite.rect.y + sprite.border.bottom);
    // Borders that meet leave no middle to look at. The range test is also what keeps the
    // unchecked `At` inside the picture.
    if (x0 >= x1 || y0 >= y1 || x0 < 0 || y0 < 0 || x1 > image.Width() || y1 > image.Height())
        return std::nullopt;
    const Rgba8 first = image.At(x0, y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!(image.At(x, y) == first))
                return std::nullopt;
    return first;
}

}  // namespace

// Built on the first call and kept until the program ends.
RenderAssets& RenderAssets::Shared() {
    static RenderAssets library;
    return library;
}

std::filesystem::path RenderAssets::TextureFile(std::string_view name) {
    return AssetPath(std::filesystem::path("art") / (std::string(name) + ".png"));
}
// A sprite's description shares its picture's name: `art/x.png` goes with `art/x.sprite.json`.
std::filesystem::path RenderAssets::SpriteFile(std::string_view name) {
    return AssetPath(std::filesystem::path("art") / (std::string(name) + ".sprite.json"));
}
std::filesystem::path RenderAssets::MaterialFile(std::string_view name) {
    return AssetPath(std::filesystem::path("materials") / (std::string(name) + ".json"));
}
std::filesystem::path RenderAssets::MeshFile(std::string_view name) {
    return AssetPath(std::filesystem::path("meshes") / (std::string(name) + ".json"));
}

void RenderAssets::WarnOnce(std::string_view kind, std::string_view name, std::string_view why) {
    // The kind is part of the key, so a texture and a material of one name each get their warning.
    // HasMesh builds the same "mesh:" key, so the two must change together.
    std::string key = std::string(kind) + ":" + std::string(name);
    if (!warned_.insert(key).second)
        return;
    Log::Warning("Missing " + std::string(kind) + " \"" + std::string(name) +
                 "\": " + std::string(why) + "; drawing a magenta checker in its place");
}

// One texture object serves every failed load, so a change to it would show in all of them.
const TexturePtr& RenderAssets::PlaceholderTexture() {
    if (!placeholder_) {
        placeholder_ = std::make_shared<Texture>("placeholder", MagentaChecker());
        placeholder_->SetFilter(FilterMode::Point);
        placeholder_->MarkPlaceholder();
    }
    return placeholder_;
}

// White, without a texture, and shared by everyone who asks; changing it changes them all.
const MaterialPtr& RenderAssets::DefaultMaterial() {
    if (!defaultMaterial_)
        defaultMaterial_ = std::make_shared<Material>("Default");
    return defaultMaterial_;
}

TexturePtr RenderAssets::GetTexture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end())
        return it->second;
    TexturePtr texture = LoadTexture(name);
    textures_.emplace(std::string(name), texture);
    return texture;
}

TexturePtr RenderAssets::LoadTexture(std::string_view name) {
    const auto file = TextureFile(name);
    try {
        return Texture::FromFile(std::string(name), file);
    } catch (const std::exception& e) {
        WarnOnce("texture", name, e.what());
        return PlaceholderTexture();
    }
}

SpritePtr RenderAssets::GetSprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second;
    SpritePtr sprite = LoadSprite(name);
    sprites_.emplace(std::string(name), sprite);
    return sprite;
}

SpritePtr RenderAssets::LoadSprite(std::string_view name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    // Does not throw for a missing picture: the placeholder comes back, and the sprite takes its
    // size from that.
    sprite->texture = GetTexture(name);
    const float w = static_cast<float>(sprite->texture->Width());
    const float h = static_cast<float>(sprite->texture->Height());
    sprite->rect = {0, 0, w, h};
    // By default a sprite is one unit tall: 64 pixels at 64 pixels per unit. The 1 avoids a scale
    // of 0 for a texture without height.
    sprite->pixelsPerUnit = h > 0 ? h : 1;
    const auto file = SpriteFile(name);
    // The description is optional, so its absence is no cause for a warning. For a placeholder it
    // is ignored, as its numbers belong to another picture.
    if (sprite->texture->IsPlaceholder() || !std::filesystem::exists(file))
        return sprite;
    try {
        const auto record = ReadAssetFile<SpriteRecord>(file);
        if (record.pixelsPerUnit > 0)
            sprite->pixelsPerUnit = record.pixelsPerUnit;
        if (record.pivot.size() == 2)
            sprite->pivot = {record.pivot[0], record.pivot[1]};
        if (record.border.size() == 4) {
            CheckBorder(file, record, w, h);
            sprite->border = {record.border[0], record.border[1], record.border[2],
                              record.border[3]};
            // Asked before FlatMiddle, which reads the pixels: only a texture that did not hold
            // them beforehand gives them up again.
            const bool held = sprite->texture->HoldsPixels();
            sprite->flatCenter = FlatMiddle(*sprite);
            if (!held)
                sprite->texture->ReleasePixels();  // read for this look only
        }
    } catch (const std::exception& e) {
        // The picture is there; only its shape is lost, so draw it plainly.
        Log::Warning(std::string("Sprite \"") + std::string(name) +
                     "\" keeps its default shape: " + e.what());
    }
    return sprite;
}

MaterialPtr RenderAssets::GetMaterial(std::string_view name) {
    if (auto it = materials_.find(name); it != materials_.end())
        return it->second;
    MaterialPtr material = LoadMaterial(name);
    materials_.emplace(std::string(name), material);
    return material;
}

MaterialPtr RenderAssets::LoadMaterial(std::string_view name) {
    auto material = std::make_shared<Material>(std::string(name));
    try {
        const auto record = ReadAssetFile<MaterialRecord>(MaterialFile(name));
        if (!record.texture.empty()) {
            TexturePtr texture = GetTexture(record.texture);
            // The texture is shared, so the filter changes for its other users too, and the last
            // material loaded decides. The placeholder is left out because it stands for every
            // missing texture.
            if (!record.filter.empty() && !texture->IsPlaceholder())
                texture->SetFilter(record.filter == "point" ? FilterMode::Point
                                                            : FilterMode::Bilinear);
            material->SetMainTexture(std::move(texture));
        }
        material->SetMainColor(record.color);
        material->SetBlend(record.blend == "opaque"     ? BlendMode::Opaque
                           : record.blend == "additive" ? BlendMode::Additive
                                                        : BlendMode::Transparent);
        // These come after the main colour, so a property named "_Color" replaces the record's
        // `color`.
        for (const auto& p : record.properties) {
            if (p.color)
                material->SetColor(p.name, *p.color);
            if (p.value)
                material->SetFloat(p.name, *p.value);
        }
    } catch (const std::exception& e) {
        // Reached when the material file itself fails. A missing texture does not throw, so such a
        // material keeps its tint and blend and is not marked as a placeholder.
        WarnOnce("material", name, e.what());
        material->SetMainTexture(PlaceholderTexture());
        material->SetBlend(BlendMode::Opaque);
        material->MarkPlaceholder();
    }
    return material;
}

MeshPtr RenderAssets::GetMesh(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end())
        return it->second;
    MeshPtr mesh = LoadMesh(name);
    meshes_.emplace(std::string(name), mesh);
    return mesh;
}

MeshPtr RenderAssets::LoadMesh(std::string_view name) {
    try {
        const auto record = ReadAssetFile<MeshRecord>(MeshFile(name));
        auto mesh = std::make_shared<Mesh>(std::string(name));
        std::vector<Vec3> vertices;
        for (std::size_t i = 0; i + 2 < record.vertices.size(); i += 3)
            vertices.push_back(
                {record.vertices[i], record.vertices[i + 1], record.vertices[i + 2]});
        std::vector<Vec2> uv;
        for (std::size_t i = 0; i + 1 < record.uv.size(); i += 2)
            uv.push_back({record.uv[i], record.uv[i + 1]});
        std::vector<Color> colors;
        for (std::size_t i = 0; i + 3 < record.colors.size(); i += 4)
            colors.push_back({record.colors[i], record.colors[i + 1], record.colors[i + 2],
                              record.colors[i + 3]});
        // Vertices go in before triangles, whose indices are checked against them. If that check
        // throws, the half-built mesh is dropped and the quad is returned.
        mesh->SetVertices(vertices);
        mesh->SetUv(uv);
        mesh->SetColors(colors);
        mesh->SetTriangles(record.triangles);  // refuses indices past the vertices
        return mesh;
    } catch (const std::exception& e) {
        WarnOnce("mesh", name, e.what());
        return QuadMesh(std::string(name));
    }
}

// Asking loads the texture, and a missing one is warned about here.
bool RenderAssets::HasTexture(std::string_view name) {
    return !GetTexture(name)->IsPlaceholder();
}

bool RenderAssets::HasMaterial(std::string_view name) {
    const MaterialPtr material = GetMaterial(name);
    // A material without any texture counts as present; one whose texture is the placeholder does
    // not.
    return !material->IsPlaceholder() &&
           !(material->MainTexture() && material->MainTexture()->IsPlaceholder());
}

bool RenderAssets::HasMesh(std::string_view name) {
    // Loads first, so that a failure has been recorded. The quad carries no placeholder mark,
    // which leaves the warning key as the only sign of it.
    GetMesh(name);
    return warned_.find("mesh:" + std::string(name)) == warned_.end();
}

// The texture must not be null, as its name is the key. It replaces a cached one of that name, but
// sprites and materials already built keep the old pointer.
void RenderAssets::Provide(TexturePtr texture) {
    std::string name = texture->Name();
    textures_[std::move(name)] = std::move(texture);
}

void RenderAssets::Provide(MaterialPtr material) {
    std::string name = material->Name();
    materials_[std::move(name)] = std::move(material);
}

void RenderAssets::Provide(SpritePtr sprite) {
    std::string name = sprite->name;
    sprites_[std::move(name)] = std::move(sprite);
}

// The key is given separately and need not match the mesh's own name.
void RenderAssets::Provide(std::string name, MeshPtr mesh) {
    meshes_[std::move(name)] = std::move(mesh);
}

// Drops only the cache's references; objects held elsewhere live on. With the warnings forgotten,
// a file that still fails is reported again. The placeholder texture and default material stay.
void RenderAssets::Clear() {
    textures_.clear();
    sprites_.clear();
    materials_.clear();
    meshes_.clear();
    warned_.clear();
}

}  // namespace engine
