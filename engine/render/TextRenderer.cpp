/*
 * Draws a text as one textured quad whose image comes from the text cache. Draw works out how many
 * screen pixels the font size covers, rounds that up to a ladder step, and converts the box,
 * minimum size and outline to pixels of that step for the request. The returned image is scaled
 * back to local units, placed by PlaceText and projected.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/QuadGrid.h"
#include "engine/scene/GameObject.h"

namespace engine {

int TextPixelLadder(float wanted) {
    // Steps of at most about 8%: whole pixels up to 24, then 2, 4 and 8 pixels apart.
    const int w = static_cast<int>(std::ceil(std::max(1.0f, wanted)));
    if (w <= 24)
        return w;
    // Rounds up to a multiple of the step: 25 gives 26, 49 gives 52 and 97 gives 104.
    if (w <= 48)
        return (w + 1) / 2 * 2;
    if (w <= 96)
        return (w + 3) / 4 * 4;
    // Above 256 the image stops growing and the quad stretches it.
    return std::min(256, (w + 7) / 8 * 8);
}

// Where the text's image sits in local units, relative to the object: the offset of its
// bottom-left corner, given its size.
static Vec2 PlaceText(TextAlignment alignment, Vec2 size, std::optional<Vec2> box) {
    // For TopLeft, a 4 x 1 text in a 10 x 6 box has anchor (0, 1) and reference (-5, 3), so its
    // bottom-left corner is (-5, 2) and its top touches the box's top at 3.
    const int h = HorizontalSide(alignment);
    const int v = VerticalSide(alignment);
    Vec2 anchor{};  // the point of the text at the reference point
    Vec2 reference{};
    anchor.x = h < 0 ? 0 : h == 0 ? size.x * 0.5f : size.x;
    anchor.y = v < 0 ? size.y : v == 0 ? size.y * 0.5f : 0;
    if (box) {
        reference.x = h < 0 ? -box->x * 0.5f : h == 0 ? 0 : box->x * 0.5f;
        reference.y = v < 0 ? box->y * 0.5f : v == 0 ? 0 : -box->y * 0.5f;
    }
    return reference - anchor;
}

void TextRenderer::Draw(DrawContext& context) {
    if (text_.empty() || style_.size <= 0)
        return;
    const Transform& t = transform();
    const ViewProjection& view = context.view;
    const float depth = view.Depth(t.Position());
    const float scale = std::fabs(t.LossyScale().y);
    const float wanted = style_.size * scale * view.PixelsPerUnit(depth);
    if (wanted < 1)
        return;  // too small to read
    const int pixels = TextPixelLadder(wanted);
    // Based on the ladder step, not on the wanted size, so the text keeps its world size when the
    // step changes.
    const float unitsPerPixel = style_.size / static_cast<float>(pixels);

    TextRequest request;
    request.text = text_;
    request.face = {style_.font, style_.bold, pixels};
    if (box_)
        request.box = {box_->x / unitsPerPixel, box_->y / unitsPerPixel};
    request.overflow = box_ ? style_.overflow : TextOverflow::Overflow;
    // Keeps the ratio of minSize to size: 0.25 of 0.5 at 40 pixels gives 20. The early return for
    // size <= 0 protects this division.
    request.minPixelSize =
        std::max(1, static_cast<int>(style_.minSize / style_.size * static_cast<float>(pixels)));
    request.alignment = style_.alignment;
    request.outline.pixels = static_cast<int>(std::lround(outline_ * static_cast<float>(pixels)));
    request.outline.color = ToRgba8(outlineColor_);
    const TextImage& image = context.texts.Get(request);
    if (!image.texture)
        return;

    const Surface surface = ResolveSurface();
    const Color tint = Multiply(style_.color, surface.tint);
    // A shrunk text has a smaller image at the same unitsPerPixel, so it also comes out smaller in
    // the world.
    const Vec2 size{image.width * unitsPerPixel, image.height * unitsPerPixel};
    const Vec2 origin = PlaceText(style_.alignment, size, box_);
    const auto map = view.ForObject(t);
    // Glyph coverage lives in the alpha, so any material blend but Additive becomes Transparent
    // here. The placeholder is drawn opaque and untinted, so it shows even when the text is faded
    // out.
    context.list.SetState(image.texture.get(),
                          image.placeholder
                              ? BlendMode::Opaque
                              : (surface.blend == BlendMode::Additive ? BlendMode::Additive
                                                                      : BlendMode::Transparent));
    auto toPixel = [&](Vec2 local) {
        Vec2 p;
        view.ToPixel(map.ToCamera(Vec3{local.x, local.y, 0}), p);
        return p;
    };
    EmitQuad(context.list, origin.x, origin.y, origin.x + size.x, origin.y + size.y, 0, 0, 1, 1,
             ToRgba8(image.placeholder ? Color::White() : tint), toPixel);
}

}  // namespace engine
