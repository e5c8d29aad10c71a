/*
 * Draws a sprite as a flat quad in its object's local plane z = 0 and bounds it for culling.
 * LocalSize feeds both jobs, so the sphere and the quad agree on the size. Draw emits nothing
 * without a sprite and its texture; otherwise each point goes from local units through camera
 * space to pixels.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/QuadGrid.h"
#include "engine/scene/GameObject.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view name) {
    sprite_ = RenderAssets::Shared().GetSprite(name);
}

Vec2 SpriteRenderer::LocalSize() const {
    if (size_)
        return *size_;
    return sprite_ ? sprite_->WorldSize() : Vec2{1, 1};
}

std::optional<Renderer::Sphere> SpriteRenderer::CullingSphere() const {
    if (!sprite_)
        return std::nullopt;
    const Transform& t = transform();
    const Vec3 s = t.LossyScale();
    const Vec2 size = LocalSize();
    // The pivot may sit anywhere on the quad: the whole diagonal bounds it.
    const float radius = Vec2{size.x * std::fabs(s.x), size.y * std::fabs(s.y)}.Magnitude();
    return Sphere{t.Position(), radius};
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (!sprite_ || !sprite_->texture)
        return;
    const Surface surface = ResolveSurface();
    const Color tint = Multiply(color_, surface.tint);
    const Vec2 size = LocalSize();
    // The pivot lands on the object's origin: a width of 2 with pivot.x 0.25 spans -0.5 to 1.5.
    const float x0 = -sprite_->pivot.x * size.x;
    const float y0 = -sprite_->pivot.y * size.y;
    const auto map = context.view.ForObject(transform());
    const ViewProjection& view = context.view;
    context.list.SetState(sprite_->texture.get(), EffectiveBlend(surface.blend, tint.a));
    auto toPixel = [&](Vec2 local) {
        Vec2 p;
        view.ToPixel(map.ToCamera(Vec3{local.x, local.y, 0}), p);
        return p;
    };
    // 1 / pixelsPerUnit is the local size of one texture pixel, 0.01 at 100, whatever SetSize
    // gave.
    EmitSprite(context.list, *sprite_, x0, y0, x0 + size.x, y0 + size.y,
               mode_ == SpriteDrawMode::Sliced, 1.0f / sprite_->pixelsPerUnit, flipX_, flipY_,
               ToRgba8(tint), toPixel);
}

}  // namespace engine
