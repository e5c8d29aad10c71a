/*
 * Builds a whole frame into one reused DrawList before the backend is touched, then passes it on
 * in a single BeginFrame, Draw, EndFrame run. The world goes in first, culled and sorted, then the
 * UI items in the order given, then the overlay, so later geometry lies on top. The counters in
 * stats_ are reset at the start and filled in along the way. UI rectangles count y upwards from
 * the bottom while output pixels count it downwards, and the helpers in the middle convert between
 * the two.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/render/QuadGrid.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlTextRasterizer.h"
#include "engine/scene/GameObject.h"

namespace engine {

// texts_ is built from *rasterizer_, so rasterizer_ has to stay declared before it in the class.
RenderPipeline::RenderPipeline(RenderBackend& backend, std::unique_ptr<TextRasterizer> text,
                               RenderAssets& assets)
    : backend_(backend),
      rasterizer_(text ? std::move(text) : std::make_unique<SdlTextRasterizer>()),
      assets_(assets),
      texts_(*rasterizer_, assets.PlaceholderTexture()) {}

RenderPipeline::~RenderPipeline() = default;

void RenderPipeline::RenderFrame() {
    ui_.clear();
    if (uiSource_)
        uiSource_(ui_);
    RenderFrame(ui_);
}

void RenderPipeline::RenderFrame(const UiDrawList& ui) {
    stats_ = {};
    const OutputSize size = backend_.Size();
    if (size.IsEmpty()) {
        stats_.skipped = true;
        // The text cache gets its end-of-frame call on skipped frames as well.
        texts_.EndFrame();
        return;
    }
    list_.Clear();
    // Stays black when DrawWorld finds no main camera and returns early.
    clear_ = Color::Black();
    DrawWorld(size);
    DrawUi(ui, size);
    // Counted before the overlay adds its own: 12 batches here and 15 afterwards give 3 overlay
    // batches. The triangle count below does include the overlay.
    stats_.batches = static_cast<int>(list_.Batches().size());
    if (overlay_) {
        overlay_(list_, size);
        stats_.overlayBatches = static_cast<int>(list_.Batches().size()) - stats_.batches;
    }
    stats_.triangles = list_.TriangleCount();
    backend_.BeginFrame(clear_);
    backend_.Draw(list_);
    backend_.EndFrame();
    // The list was given raw pointers to text textures, so the cache's frame ends only after the
    // backend has drawn them.
    texts_.EndFrame();
}

void RenderPipeline::DrawWorld(OutputSize size) {
    Camera* camera = Camera::main();
    if (!camera)
        return;
    clear_ = camera->BackgroundColor();
    view_.Set(*camera, size.width, size.height);
    const unsigned mask = camera->CullingMask();
    visible_.clear();
    for (Renderer* r : Renderer::Enabled()) {
        const int layer = r->gameObject().Layer();
        // The range check comes first because shifting a 32-bit value by a negative amount or by
        // 32 and more is undefined. Layer 5 passes when the mask has bit 0x20.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer)))
            continue;
        // A renderer that gives no sphere is never culled here. Those dropped by the layer mask
        // are not counted as culled.
        if (auto sphere = r->CullingSphere();
            sphere && !view_.SphereVisible(sphere->center, sphere->radius)) {
            ++stats_.renderersCulled;
            continue;
        }
        visible_.push_back({r, r->SortingLayer(), r->SortingOrder(), view_.Depth(r->SortPoint()),
                            r->EnableSequence()});
    }
    // At equal layer and order, depth 10 is drawn before depth 4, so the nearer one covers it. The
    // enable sequence is unique among enabled renderers and settles the remaining ties; std::sort
    // is not stable, so without it equal renderers could swap between frames.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        if (a.depth != b.depth)
            return a.depth > b.depth;  // farther first
        return a.sequence < b.sequence;
    });
    DrawContext context{view_, list_, texts_, assets_};
    for (const Visible& v : visible_)
        v.renderer->Draw(context);
    stats_.renderersDrawn = static_cast<int>(visible_.size());
}

namespace {

// Edges round outwards so partly covered pixels stay inside. With an output 100 high, y = 10.5 and
// height 20 give top 69 and bottom 90, so 21 rows. Negative extents become 0.
PixelRect ToPixelRect(Rect screen, OutputSize size) {
    // Screen rectangles count from the bottom-left.
    const int x0 = static_cast<int>(std::floor(screen.x));
    const int x1 = static_cast<int>(std::ceil(screen.XMax()));
    const int top = static_cast<int>(std::floor(static_cast<float>(size.height) - screen.YMax()));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(size.height) - screen.y));
    return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

// Screen points (y up) to output pixels (y down), turned about a centre.
struct UiToPixel {
    float height;
    Vec2 center;
    float cosA, sinA;
    // The turn happens while y still points up, so positive angles go counter-clockwise on screen.
    // With height 100, centre (50, 50) and 90 degrees, (60, 50) turns to (50, 60) and lands on
    // pixel (50, 40).
    Vec2 operator()(Vec2 p) const {
        const Vec2 d = p - center;
        const Vec2 r{center.x + d.x * cosA - d.y * sinA, center.y + d.x * sinA + d.y * cosA};
        return {r.x, height - r.y};
    }
};

UiToPixel MakeUiToPixel(const UiDrawItem& item, OutputSize size) {
    const float radians = item.rotationDegrees * kDeg2Rad;
    return {static_cast<float>(size.height), item.rect.Center(), std::cos(radians),
            std::sin(radians)};
}

}  // namespace

void RenderPipeline::DrawUi(const UiDrawList& ui, OutputSize size) {
    for (const UiDrawItem& item : ui) {
        if (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0)
            continue;
        const PixelRect clip = item.clipped ? ToPixelRect(item.clip, size) : PixelRect{};
        // Testing for 0 is enough, as ToPixelRect never returns a negative size.
        if (item.clipped && (clip.width == 0 || clip.height == 0))
            continue;
        if (item.kind == UiDrawItem::Kind::Image)
            DrawUiImage(item, size, clip);
        else
            DrawUiText(item, size, clip);
        ++stats_.uiItems;
    }
}

void RenderPipeline::DrawUiImage(const UiDrawItem& item, OutputSize size, PixelRect clip) {
    const Rect& r = item.rect;
    const UiToPixel toPixel = MakeUiToPixel(item, size);
    const Rgba8 color = ToRgba8(item.color);
    // No sprite name means a plain rectangle in the item's colour.
    if (item.sprite.empty()) {
        list_.SetState(nullptr, EffectiveBlend(BlendMode::Opaque, item.color.a), item.clipped,
                       clip);
        EmitQuad(list_, r.x, r.y, r.XMax(), r.YMax(), 0, 0, 1, 1, color, toPixel);
        return;
    }
    const SpritePtr sprite = assets_.GetSprite(item.sprite);
    const BlendMode blend =
        sprite->texture->IsPlaceholder() ? BlendMode::Opaque : BlendMode::Transparent;
    list_.SetState(sprite->texture.get(), blend, item.clipped, clip);
    if (item.uv != Rect{0, 0, 1, 1}) {
        // Part of the sprite (a filled gauge): a plain quad of that part, never sliced.
        const float tw = static_cast<float>(std::max(1, sprite->texture->Width()));
        const float th = static_cast<float>(std::max(1, sprite->texture->Height()));
        const Rect& s = sprite->rect;
        // With a sprite at x = 32, 64 wide, in a texture 128 wide, the left half (uv.x 0, width
        // 0.5) spans pixels 32 to 64, so u runs from 0.25 to 0.5. Sprite rows count from the
        // bottom and v from the top, hence th - py1 for the upper edge.
        const float px0 = s.x + item.uv.x * s.width, px1 = s.x + item.uv.XMax() * s.width;
        const float py0 = s.y + item.uv.y * s.height, py1 = s.y + item.uv.YMax() * s.height;
        EmitQuad(list_, r.x, r.y, r.XMax(), r.YMax(), px0 / tw, (th - py1) / th, px1 / tw,
                 (th - py0) / th, color, toPixel);
        return;
    }
    // Only an unrotated sprite with a flat centre has its middle filled separately, by an
    // untextured quad over the rectangle EmitSprite returns.
    const bool fillMiddle = sprite->flatCenter.has_value() && item.rotationDegrees == 0;
    const SpriteMiddle middle =
        EmitSprite(list_, *sprite, r.x, r.y, r.XMax(), r.YMax(), sprite->border.Any(), 1.0f, false,
                   false, color, toPixel, fillMiddle);
    if (fillMiddle) {
        const Color tint = Multiply(ToColor(*sprite->flatCenter), item.color);
        list_.SetState(nullptr, EffectiveBlend(BlendMode::Opaque, tint.a), item.clipped, clip);
        EmitQuad(list_, middle.x0, middle.y0, middle.x1, middle.y1, 0, 0, 1, 1, ToRgba8(tint),
                 toPixel);
    }
}

void RenderPipeline::DrawUiText(const UiDrawItem& item, OutputSize size, PixelRect clip) {
    if (item.text.empty())
        return;
    const Rect& r = item.rect;
    TextRequest request;
    request.text = item.text;
    // Rounded to whole pixels and at least 1, so a size of 0.3 still asks for 1.
    request.face = {item.style.font, item.style.bold,
                    std::max(1, static_cast<int>(std::lround(item.style.size)))};
    request.box = {r.width, r.height};
    request.overflow = item.style.overflow;
    request.minPixelSize = std::max(1, static_cast<int>(std::lround(item.style.minSize)));
    request.alignment = item.style.alignment;
    const TextImage& image = texts_.Get(request);
    if (!image.texture)
        return;
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    const int hs = HorizontalSide(item.style.alignment);
    const int vs = VerticalSide(item.style.alignment);
    // A 40 wide image in a box at x = 10, 100 wide, starts at 10, 40 or 70 for left, centre or
    // right.
    const float x0 = hs < 0 ? r.x : hs == 0 ? r.x + (r.width - w) * 0.5f : r.XMax() - w;
    const float y0 = vs < 0 ? r.YMax() - h : vs == 0 ? r.y + (r.height - h) * 0.5f : r.y;
    // Whole pixels keep the glyphs one to one with the screen.
    const float sx = std::round(x0);
    const float sy = std::round(y0);
    list_.SetState(image.texture.get(),
                   image.placeholder ? BlendMode::Opaque : BlendMode::Transparent, item.clipped,
                   clip);
    // A placeholder keeps its own colours by being drawn white. Any rotation turns about the
    // centre of the item's box, not of the text image.
    EmitQuad(list_, sx, sy, sx + w, sy + h, 0, 0, 1, 1,
             image.placeholder ? Rgba8{255, 255, 255, 255} : ToRgba8(item.color),
             MakeUiToPixel(item, size));
}

}  // namespace engine
