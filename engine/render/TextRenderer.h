#pragma once
// A text in the world: a string set in a style (font asset, size in world units,
// colour, alignment, what to do when it does not fit), facing along the object's
// forward axis, scaled and turned with its object. The text's colour multiplies the
// material's tint; its alpha fades it.
//
// Placement: without a box the alignment says which point of the text sits on the
// object (Center: its middle; TopLeft: its top-left corner ...). With a box (local
// units, centred on the object) the text is placed inside the box by the alignment and
// wraps or shrinks to it as the style says.
//
// Outline: a dark rim of a fraction of the size around the glyphs, for texts drawn
// over busy backgrounds (damage numbers).

#include <string>

#include "engine/core/TextStyle.h"
#include "engine/render/Renderer.h"

namespace engine {

class TextRenderer final : public Renderer {
  public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const TextStyle& Style() const { return style_; }
    void SetStyle(TextStyle style) { style_ = std::move(style); }
    Color GetColor() const { return style_.color; }
    void SetColor(Color color) { style_.color = color; }
    void SetAlpha(float alpha) { style_.color.a = alpha; }
    void SetFontSize(float size) { style_.size = size; }
    void SetFont(std::string font) { style_.font = std::move(font); }

    // The box, in local units; none: the text takes the room it needs.
    std::optional<Vec2> Box() const { return box_; }
    void SetBox(std::optional<Vec2> box) { box_ = box; }

    // Width as a fraction of the font size (0 for none).
    void SetOutline(float fraction, Color color = Color::Black()) {
        outline_ = fraction, outlineColor_ = color;
    }

    void Draw(DrawContext& context) override;

  private:
    std::string text_;
    TextStyle style_;
    std::optional<Vec2> box_;
    float outline_ = 0;
    Color outlineColor_ = Color::Black();
};

// Sizes world texts are drawn at: the smallest step of a fixed ladder (at most about 8%
// apart, up to 256) that is at least the wanted pixel size, so that a text scaling
// smoothly is set again only now and then, not every frame.
int TextPixelLadder(float wantedPixels);

}  // namespace engine
