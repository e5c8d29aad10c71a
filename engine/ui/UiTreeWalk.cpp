/*
 * Supplies the tree walk with an object's UI parts and with the overlap of nested masks.
 */
#include "engine/ui/UiTreeWalk.h"

#include "engine/ui/RectMask.h"

namespace engine {

UiElementParts ScanUiParts(const GameObject& object) {
    UiElementParts parts;
    for (const auto& component : object.Components()) {
        Component* c = component.get();
        if (!c->IsAlive())
            continue;
        // Taken before the Enabled test, so a disabled RectTransform still places its element and
        // the walk goes on below it.
        if (auto* rect = ComponentCast<RectTransform>(c)) {
            parts.rect = rect;
            continue;
        }
        if (!c->Enabled())
            continue;
        // The first enabled graphic, group and grid win; later ones of the same kind are ignored.
        if (auto* graphic = ComponentCast<Graphic>(c); graphic && !parts.graphic)
            parts.graphic = graphic;
        else if (auto* group = ComponentCast<CanvasGroup>(c); group && !parts.group)
            parts.group = group;
        else if (auto* grid = ComponentCast<GridLayoutGroup>(c); grid && !parts.grid)
            parts.grid = grid;
        else if (ComponentCast<RectMask>(c))
            parts.mask = true;
    }
    return parts;
}

namespace detail {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const float xMax = std::min(a.XMax(), b.XMax()), yMax = std::min(a.YMax(), b.YMax());
    // Rectangles that do not meet give size 0, not a negative one: spans 0 to 10 and 20 to 30 give
    // width 0.
    return {x, y, std::max(0.0f, xMax - x), std::max(0.0f, yMax - y)};
}

}  // namespace detail

}  // namespace engine
