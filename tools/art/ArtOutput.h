#pragma once
// Where the art tool puts what it made, in the layout RenderAssets reads:
// art/<name>.png (+ art/<name>.sprite.json), materials/<name>.json, meshes/<name>.json.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "tools/art/Canvas.h"

namespace art {

struct SpriteShape {
    float pixelsPerUnit = 0;  // 0: leave out
    float border = 0;         // nine-slice border on every side; 0: none
};

struct QuadMeshSpec {
    float x0, y0, x1, y1;  // local positions
    float u0, v0, u1, v1;  // v up
};

class ArtOutput {
  public:
    explicit ArtOutput(std::filesystem::path root);

    void Texture(const std::string& name, const Canvas& canvas, SpriteShape shape = {});
    // A sprite placed by `pivot` (0..1 from its bottom left) instead of its middle.
    void Texture(const std::string& name, const Canvas& canvas, SpriteShape shape, Vec2 pivot);
    void Material(const std::string& name, const std::string& texture, const std::string& blend,
                  const std::string& filter = "bilinear");
    void QuadMesh(const std::string& name, const QuadMeshSpec& quad);

    const std::vector<std::string>& Written() const { return written_; }

  private:
    std::filesystem::path root_;
    std::vector<std::string> written_;
};

}  // namespace art
