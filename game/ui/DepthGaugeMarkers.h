#pragma once
// The depth gauge's markers: a ball icon and a ceiling icon that ride up and down the
// gauge at the ball's and the ceiling's depth (1 at the surface, 0 at the goal), so the
// two bars say what they are and how close the spikes are. Each frame, after the gauge
// has updated.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/DepthInfoManager.h"

namespace Scripts::UI {

class DepthGaugeMarkers : public engine::Component {
  public:
    engine::Ref<Player::DepthInfoManager> gauge;
    // Children of the gauge's element, anchored at its bottom; moved along its height.
    engine::Ref<engine::RectTransform> ballMarker;
    engine::Ref<engine::RectTransform> ceilingMarker;

  protected:
    void LateUpdate() override;
};

}  // namespace Scripts::UI
