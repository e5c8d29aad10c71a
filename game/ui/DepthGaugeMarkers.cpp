/*
 * Converts two depth fractions, read from the gauge each frame, into heights for two icons.
 */
#include "game/ui/DepthGaugeMarkers.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Scripts::UI {

namespace {

void Place(engine::RectTransform* marker, float value, float height) {
    if (!marker)
        return;
    const engine::Vec2 at = marker->AnchoredPosition();
    // Only y changes, so the sideways placement stays. A value of 0.25 on a gauge 200 high gives
    // 50; values outside 0 to 1 stop at its ends.
    marker->SetAnchoredPosition({at.x, std::clamp(value, 0.0f, 1.0f) * height});
}

}  // namespace

void DepthGaugeMarkers::LateUpdate() {
    const Player::DepthInfoManager* depth = gauge.Get();
    if (!depth)
        return;
    const auto* rect = depth->gameObject().GetComponent<engine::RectTransform>();
    if (!rect)
        return;
    const float height = rect->Size().y;
    Place(ballMarker.Get(), depth->BallValue(), height);
    Place(ceilingMarker.Get(), depth->CeilingValue(), height);
}

}  // namespace Scripts::UI
