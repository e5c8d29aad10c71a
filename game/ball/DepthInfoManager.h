#pragma once
// The depth gauge: how far the camera (which follows the ball) and the ceiling have come
// down the level, each as a fill from 1 at the surface to 0 at the goal. Updated each
// frame while the scene has a ball.

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Scripts::Player {

// The inverse interpolation of y between bottom (0) and the surface at 0 (1), within
// [0, 1]; 0 when bottom is 0.
float DepthGaugeValue(float y, float bottom);

class DepthInfoManager : public engine::Component {
  public:
    // Filled UI images (see GaugeFill.h).
    engine::Ref<engine::Graphic> ballSlider;
    engine::Ref<engine::Graphic> ceilingSlider;
    float goalDepthOffset = 5;

    float BallValue() const { return _ballValue; }
    float CeilingValue() const { return _ceilingValue; }

  protected:
    void Update() override;

  private:
    float _ballValue = 1;
    float _ceilingValue = 1;
};

}  // namespace Scripts::Player
