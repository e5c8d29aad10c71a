/*
 * Turns anchors, pivot, size delta and the Transform's local pose into rectangles and maps. Frame
 * climbs recursively to the topmost element, which takes its frame from its canvas when it has
 * one, and ChildFrame then adds one level at a time on the way back down. The screen functions put
 * the root canvas's own map on top of that result. Nothing is cached here, so a call walks up the
 * tree and sees the current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Looks one level up only: a parent object without a RectTransform ends the chain, and the element
// below it counts as a root.
const RectTransform* ParentRect(const RectTransform& rect) {
    const Transform* parent = rect.transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// A rectangle of `size` with its pivot at the origin.
Rect RectAroundPivot(Vec2 size, Vec2 pivot) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

AnchorRange AnchorsCovering(Rect area, Vec2 screenSize) {
    // Without a usable screen size the default range comes back, which covers the whole parent.
    if (screenSize.x <= 0 || screenSize.y <= 0)
        return {};
    return {{area.x / screenSize.x, area.y / screenSize.y},
            {area.XMax() / screenSize.x, area.YMax() / screenSize.y}};
}

Vec2 RectTransform::AnchoredPosition() const {
    return transform().LocalPosition().XY();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const float z = transform().LocalPosition().z;
    transform().SetLocalPosition({position.x, position.y, z});
}

Vec3 RectTransform::AnchoredPosition3D() const {
    return transform().LocalPosition();
}

void RectTransform::SetAnchoredPosition3D(Vec3 position) {
    transform().SetLocalPosition(position);
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

// Moves the low corner and leaves the high one in place. With size 100, pivot 0.5 and position 0
// the corners are -50 and 50; setting -30 gives change 20, size 80 and position 10, so the high
// corner is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 offset) {
    const Vec2 change = offset - OffsetMin();
    sizeDelta_ -= change;
    SetAnchoredPosition(AnchoredPosition() + Mul(change, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 change = offset - OffsetMax();
    sizeDelta_ += change;
    SetAnchoredPosition(AnchoredPosition() + Mul(change, pivot_));
}

void RectTransform::FillParent(Vec2 marginMin, Vec2 marginMax) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin(marginMin);
    SetOffsetMax(-marginMax);
}

UiFrame ChildFrame(const UiFrame& parent, const RectTransform& child) {
    const Rect& p = parent.localRect;
    const Vec2 parentSize{p.width, p.height};
    const Vec2 anchorSpan = child.AnchorMax() - child.AnchorMin();
    // A parent 400 wide with anchors 0 and 1 and a size delta of -20 gives 380; a larger negative
    // delta stops at 0.
    Vec2 size = Mul(parentSize, anchorSpan) + child.SizeDelta();
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    // The parent's corner is added because its rectangle is measured from its pivot, not from its
    // bottom-left.
    const Vec2 anchorPoint =
        Vec2{p.x, p.y} + Mul(parentSize, child.AnchorMin() + Mul(anchorSpan, child.Pivot()));
    const Transform& t = child.transform();
    const Vec3 scale = t.LocalScale();
    const UiAffine toParent = UiAffine::Pose(anchorPoint + child.AnchoredPosition(),
                                             t.LocalEulerAngles().z, {scale.x, scale.y});
    return {RectAroundPivot(size, child.Pivot()), parent.toCanvas * toParent};
}

UiFrame RectTransform::Frame() const {
    if (const RectTransform* parent = ParentRect(*this))
        return ChildFrame(parent->Frame(), *this);
    // Reached only without a parent rectangle, so a Canvas on a nested element has no say in its
    // frame.
    if (const Canvas* canvas = GetComponent<Canvas>())
        if (auto placement = canvas->Place())
            return placement->frame;
    return {RectAroundPivot(sizeDelta_, pivot_), UiAffine{}};
}

Vec2 RectTransform::Size() const {
    const Rect r = LocalRect();
    return {r.width, r.height};
}

Canvas* RectTransform::RootCanvas() const {
    const RectTransform* top = this;
    while (const RectTransform* parent = ParentRect(*top))
        top = parent;
    return top->GetComponent<Canvas>();
}

namespace {

UiAffine ToScreen(const RectTransform& rect, const UiFrame& frame) {
    if (const Canvas* canvas = rect.RootCanvas())
        if (auto placement = canvas->Place())
            return placement->toScreen * frame.toCanvas;
    return frame.toCanvas;
}

}  // namespace

UiAffine RectTransform::LocalToScreen() const {
    return ToScreen(*this, Frame());
}

// One walk up the tree for both the map and the rectangle.
Rect RectTransform::ScreenRect() const {
    const UiFrame frame = Frame();
    return ToScreen(*this, frame).Bounds(frame.localRect);
}

Vec2 RectTransform::ScreenPoint() const {
    return LocalToScreen().Point({0, 0});
}

std::optional<Vec2> RectTransform::ScreenToLocalPoint(Vec2 screen) const {
    auto inverse = LocalToScreen().Inverse();
    if (!inverse)
        return std::nullopt;
    return inverse->Point(screen);
}

// Tested in the element's own space, so a turned element is hit by its real shape, not by its
// screen bounds.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const UiFrame frame = Frame();
    auto inverse = ToScreen(*this, frame).Inverse();
    return inverse && frame.localRect.Contains(inverse->Point(screen));
}

}  // namespace engine
