#pragma once
// Turns its object about its own axes after every frame's updates:
// axis × frame time × (speed + sinWave × sin(game time + initialSinWave)) degrees per
// component. With initialRandom it starts turned by a whole random number of degrees
// (0 to 359) about its own y axis. The level's star turns with it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Scripts::UI {

class Rotate : public engine::Component {
  public:
    float speed = 10;
    float sinWave = 0;
    float initialSinWave = 0;
    bool initialRandom = false;
    float initial = 0;
    engine::Vec3 axis{0, 1, 0};

  protected:
    void Start() override;
    void LateUpdate() override;
};

// Turns `t` about its own axes by `degrees` (per component, applied z, x, y).
void RotateSelf(engine::Transform& t, engine::Vec3 degrees);

}  // namespace Scripts::UI
