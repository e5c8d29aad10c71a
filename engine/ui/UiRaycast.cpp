/*
 * Finds the topmost graphic under a screen point by running the same walk as drawing.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiTreeWalk.h"

namespace engine {

namespace {

bool Hits(const UiVisit& visit, Vec2 screenPoint) {
    const Graphic* graphic = visit.parts.graphic;
    if (!graphic || !graphic->RaycastTarget() || !visit.group.blocksRaycasts)
        return false;
    if (visit.clip && !visit.clip->Contains(screenPoint))
        return false;
    // The point is taken back into the element's own space, so turned elements are tested exactly;
    // a flattened map has no inverse and is never hit.
    const auto toLocal = visit.toScreen.Inverse();
    return toLocal && visit.frame.localRect.Contains(toLocal->Point(screenPoint));
}

}  // namespace

UiHit RaycastUi(Vec2 screenPoint) {
    const auto& canvases = Canvas::SortedRootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        UiHit top;
        WalkCanvas(**it, [&top, screenPoint](const UiVisit& visit) {
            // The walk goes in draw order, so each later hit overwrites the one beneath it.
            if (Hits(visit, screenPoint))
                top = {&visit.object, visit.parts.graphic};
        });
        if (top)
            return top;
    }
    return {};
}

// Casts anew on each call, so the answer follows the tree as it is now.
GameObject* PointerEventData::CurrentRaycast() const {
    return RaycastUi(position).object;
}

}  // namespace engine
