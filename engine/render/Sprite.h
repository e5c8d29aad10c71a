#pragma once
// A sprite: a rectangle of a texture with a pivot and a size in world units, and
// optional nine-slice borders so that panels stretch without stretching their corners.
// Shared and immutable once made.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // in texture pixels
    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;                  // in texture pixels, bottom-left origin; the whole texture
    Vec2 pivot{0.5f, 0.5f};     // within rect, 0..1
    float pixelsPerUnit = 100;  // texture pixels per world unit
    SpriteBorder border;
    // For sliced sprites whose middle is one flat colour: that colour. Its middle can
    // then be filled instead of sampled, which software drawing does much faster.
    std::optional<Rgba8> flatCenter;

    // The sprite's natural size in world units.
    Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
