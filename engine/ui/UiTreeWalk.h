#pragma once
// The one walk over a canvas's tree that drawing and hit-testing share: active elements
// in draw order (parents before children, siblings in order), each with its frame, its
// map to the screen, the combined state of the canvas groups above it and the cut of
// the masks above it. Layout groups are applied on the way down, before their children
// are placed. Nothing is allocated.

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The UI components of one object that the walk cares about (enabled ones only).
struct UiElementParts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    const CanvasGroup* group = nullptr;
    GridLayoutGroup* grid = nullptr;
    bool mask = false;
};
UiElementParts ScanUiParts(const GameObject& object);

struct UiVisit {
    GameObject& object;
    const UiElementParts& parts;
    const UiFrame& frame;
    UiAffine toScreen;
    GroupState group;
    const Rect* clip;  // screen pixels; none when no mask is above
};

namespace detail {

struct UiWalkState {
    UiAffine canvasToScreen;
    GroupState group;
    bool clipped = false;
    Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b);

template <class Visitor>
void WalkUiElement(GameObject& object, const UiElementParts& parts, const UiFrame& frame,
                   UiWalkState state, Visitor& visit) {
    if (parts.group)
        state.group = state.group.Below(*parts.group);
    const UiAffine toScreen = state.canvasToScreen * frame.toCanvas;
    visit(UiVisit{object, parts, frame, toScreen, state.group,
                  state.clipped ? &state.clip : nullptr});
    if (parts.mask) {
        const Rect bounds = toScreen.Bounds(frame.localRect);
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    for (Transform* child : object.transform().Children()) {
        GameObject& childObject = child->gameObject();
        if (!childObject.ActiveSelf() || !childObject.IsAlive())
            continue;
        const UiElementParts childParts = ScanUiParts(childObject);
        if (!childParts.rect)
            continue;
        if (childParts.grid)
            childParts.grid->ApplyLayout(frame.localRect);
        WalkUiElement(childObject, childParts, ChildFrame(frame, *childParts.rect), state, visit);
    }
}

}  // namespace detail

// Visits every active element of the canvas, the canvas's own object first. A canvas
// that cannot be placed now is skipped.
template <class Visitor>
void WalkCanvas(const Canvas& canvas, Visitor&& visit) {
    const auto placement = canvas.Place();
    if (!placement)
        return;
    GameObject& root = canvas.gameObject();
    const UiElementParts parts = ScanUiParts(root);
    detail::UiWalkState state;
    state.canvasToScreen = placement->toScreen;
    detail::WalkUiElement(root, parts, placement->frame, state, visit);
}

}  // namespace engine
