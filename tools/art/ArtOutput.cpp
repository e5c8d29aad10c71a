/*
 * Writes textures, materials and meshes under one root and records each in written_ as a path
 * relative to that root, with forward slashes. The constructor creates the folders the writers
 * rely on. A path is recorded only after its file's write call has returned, so one that throws
 * there is not listed; the .sprite.json beside a texture is never listed.
 */
#include "tools/art/ArtOutput.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/ImageIO.h"

namespace art {

namespace {
void WriteJson(const std::filesystem::path& file, const nlohmann::json& json) {
    std::ofstream out(file);
    if (!out)
        throw std::runtime_error(file.string() + ": cannot write");
    out << json.dump(1) << "\n";
}
}  // namespace

ArtOutput::ArtOutput(std::filesystem::path root) : root_(std::move(root)) {
    for (const char* folder : {"art", "materials", "meshes"})
        std::filesystem::create_directories(root_ / folder);
}

namespace {
nlohmann::json SpriteJson(SpriteShape shape) {
    // Starts as an object so that a shape with nothing set yields {} and not null. Values of zero
    // or less count as unset and leave their key out.
    nlohmann::json json = nlohmann::json::object();
    if (shape.pixelsPerUnit > 0)
        json["pixelsPerUnit"] = shape.pixelsPerUnit;
    if (shape.border > 0)
        json["border"] = {shape.border, shape.border, shape.border, shape.border};
    return json;
}
}  // namespace

void ArtOutput::Texture(const std::string& name, const Canvas& canvas, SpriteShape shape) {
    engine::WritePng(root_ / "art" / (name + ".png"), canvas.ToImage());
    written_.push_back("art/" + name + ".png");
    if (shape.pixelsPerUnit > 0 || shape.border > 0)
        WriteJson(root_ / "art" / (name + ".sprite.json"), SpriteJson(shape));
}

// The pivot has no unset value, so the .sprite.json is written even when the shape is empty.
void ArtOutput::Texture(const std::string& name, const Canvas& canvas, SpriteShape shape,
                        Vec2 pivot) {
    engine::WritePng(root_ / "art" / (name + ".png"), canvas.ToImage());
    written_.push_back("art/" + name + ".png");
    nlohmann::json json = SpriteJson(shape);
    json["pivot"] = {pivot.x, pivot.y};
    WriteJson(root_ / "art" / (name + ".sprite.json"), json);
}

void ArtOutput::Material(const std::string& name, const std::string& texture,
                         const std::string& blend, const std::string& filter) {
    // Each inner pair starts with a string, so nlohmann::json builds an object from the list, not
    // an array.
    WriteJson(root_ / "materials" / (name + ".json"),
              {{"texture", texture}, {"blend", blend}, {"filter", filter}});
    written_.push_back("materials/" + name + ".json");
}

void ArtOutput::QuadMesh(const std::string& name, const QuadMeshSpec& q) {
    // Corners top-left, top-right, bottom-right, bottom-left; both triangles share the
    // top-left to bottom-right diagonal, the layout software drawing turns into copies.
    nlohmann::json json;
    // Three numbers a corner here and two in uv, in the same corner order: corner 2 is x1, y0 with
    // u1, v0. The triangles index corners, not numbers.
    json["vertices"] = {q.x0, q.y1, 0, q.x1, q.y1, 0, q.x1, q.y0, 0, q.x0, q.y0, 0};
    json["uv"] = {q.u0, q.v1, q.u1, q.v1, q.u1, q.v0, q.u0, q.v0};
    json["triangles"] = {0, 1, 2, 0, 2, 3};
    WriteJson(root_ / "meshes" / (name + ".json"), json);
    written_.push_back("meshes/" + name + ".json");
}

}  // namespace art
