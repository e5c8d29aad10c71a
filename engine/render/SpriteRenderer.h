#pragma once
// Draws a sprite as a quad facing along the object's forward axis, tinted by its colour
// times the material's tint. The sprite's texture is sampled (the material's texture
// is not); the material gives blending and tint (default: transparent, white).
//
// Sizes are in the object's local units: the sprite's natural size unless SetSize()
// gives another. Sliced sprites keep their borders' size and stretch the middle.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer final : public Renderer {
  public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    // By name, through RenderAssets.
    void SetSprite(std::string_view name);

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    SpriteDrawMode DrawMode() const { return mode_; }
    void SetDrawMode(SpriteDrawMode mode) { mode_ = mode; }
    // The quad's size in local units; none: the sprite's own.
    std::optional<Vec2> Size() const { return size_; }
    void SetSize(std::optional<Vec2> size) { size_ = size; }

    std::optional<Sphere> CullingSphere() const override;
    void Draw(DrawContext& context) override;

  private:
    Vec2 LocalSize() const;

    SpritePtr sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode mode_ = SpriteDrawMode::Simple;
    std::optional<Vec2> size_;
};

}  // namespace engine
