#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle by anchors.
//
// anchorMin and anchorMax are fractions of the parent's rectangle (0,0 its bottom-left,
// 1,1 its top-right). Equal anchors pin the element to one point of the parent; apart,
// they stretch it with the parent. The element's size is the anchors' span plus
// sizeDelta; its pivot (a fraction of its own rectangle) sits at the anchored position,
// measured from the anchor point (the anchors' span interpolated by the pivot).
//
// The anchored position is the x and y of the object's Transform local position (z is
// kept as depth), so every transform tween moves a UI element too. Rotation (about z
// only) and scale come from the Transform as well, about the pivot.
//
// Units are the canvas's: pixels of the reference resolution on a scaled screen canvas,
// world units on a world-space canvas. The results (LocalRect, ScreenRect, ...) are
// computed from the current values on each call; layout groups write into their
// children when the canvas is drawn or hit-tested (Canvas::ForceUpdateCanvases to have
// them now).
//
// A UI tree is a chain of objects that all carry a RectTransform, under a root Canvas.
// Main thread only.

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiAffine.h"

namespace engine {

class Canvas;

// Where an element's own space lands: its rectangle in its own space (the pivot at the
// origin) and the map from there to its canvas's space.
struct UiFrame {
    Rect localRect;
    UiAffine toCanvas;
};

// Anchors that make an element cover one area of the screen (for a safe-area fitter).
struct AnchorRange {
    Vec2 min{}, max{1, 1};
};
AnchorRange AnchorsCovering(Rect screenArea, Vec2 screenSize);

class RectTransform final : public Component {
  public:
    // --- placement ---
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
    void SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    void SetAnchors(AnchorRange range) { SetAnchors(range.min, range.max); }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 position);

    // The corners' distances from their anchors (bottom-left and top-right).
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    // Stretches over the whole parent, inset by the margins (left/bottom, right/top).
    void FillParent(Vec2 marginMin = {}, Vec2 marginMax = {});

    // --- results ---
    // In its own space: the pivot is the origin.
    Rect LocalRect() const { return Frame().localRect; }
    Vec2 Size() const;
    UiFrame Frame() const;
    // The root canvas of this element's tree; nullptr when it is on none.
    Canvas* RootCanvas() const;
    // Screen pixels (bottom-left origin). Off any canvas, the canvas-space values.
    Rect ScreenRect() const;
    Vec2 ScreenPoint() const;  // where the pivot is
    bool ContainsScreenPoint(Vec2 screen) const;
    // The screen point in this element's own space; none when the element is flat.
    std::optional<Vec2> ScreenToLocalPoint(Vec2 screen) const;
    // The map from this element's space to screen pixels.
    UiAffine LocalToScreen() const;

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

// How a child's frame follows from its parent's: pure layout arithmetic.
UiFrame ChildFrame(const UiFrame& parent, const RectTransform& child);

}  // namespace engine
