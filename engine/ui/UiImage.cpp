/*
 * Draws an image as at most one item, cutting rectangle and sprite by the same fill settings.
 */
#include "engine/ui/UiImage.h"

namespace engine {

namespace {

// The filled part of a rectangle (or of the unit square): `amount` of it from one side.
Rect FilledPart(Rect r, ImageFillMethod method, ImageFillOrigin origin, float amount) {
    // For a 200 wide rectangle filled to 0.25 from End, width is 50 and x moves 150 to the right,
    // keeping the right edge fixed.
    if (method == ImageFillMethod::Horizontal) {
        const float width = r.width * amount;
        return {origin == ImageFillOrigin::Start ? r.x : r.XMax() - width, r.y, width, r.height};
    }
    if (method == ImageFillMethod::Vertical) {
        const float height = r.height * amount;
        return {r.x, origin == ImageFillOrigin::Start ? r.y : r.YMax() - height, r.width, height};
    }
    return r;
}

}  // namespace

void UiImage::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

void UiImage::AppendDrawItems(const UiDrawContext& context, UiDrawWriter& out) const {
    const Color color = FinalColor(context.groupAlpha);
    const Rect local = FilledPart(context.localRect, fillMethod_, fillOrigin_, fillAmount_);
    // Leaving before Next matters: a slot once taken counts as drawn.
    if (color.a <= 0 || local.width <= 0 || local.height <= 0)
        return;
    UiDrawItem& item = out.Next(context.toScreen, local, context.clip);
    item.kind = UiDrawItem::Kind::Image;
    item.color = color;
    item.sprite = sprite_;
    // The same cut on the unit square keeps the sprite unstretched: 0.25 from End gives x 0.75,
    // width 0.25.
    item.uv = FilledPart({0, 0, 1, 1}, fillMethod_, fillOrigin_, fillAmount_);
}

}  // namespace engine
