#pragma once
// Turns a UI element about z every frame (not every second): by _speed degrees, or, with
// _step, in ticks: _speed is added to totalAngle each frame and once it reaches _angle (for
// a negative speed: falls to _angle or below) the element turns by _angle degrees,
// counter-clockwise with _cCW and clockwise otherwise, and totalAngle starts again from 0.
// The loading spinner ticks with it.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace Scripts::UI {

class RotateUI : public engine::Component {
  public:
    float _speed = 1;
    bool _cCW = false;
    bool _step = false;
    float _angle = 15;

    float TotalAngle() const { return totalAngle; }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::RectTransform> _rect;
    float totalAngle = 0;
};

}  // namespace Scripts::UI
