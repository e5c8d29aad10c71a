#pragma once
// Rolls a ball without sliding in front of a beetle that pushes it: each frame, when the
// beetle moved more than 0.0001 in x and y since the last frame, the ball turns in world
// space about the travel direction crossed with the forward axis by
// -360 × distance / (π × ballDiameter) degrees. A missing beetle or ball is logged as an
// error at start and the component switches itself off. The boot screen's small figure.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Scripts::UI {

class DungBallRoller : public engine::Component {
  public:
    engine::Ref<engine::GameObject> dungBeetle;
    engine::Ref<engine::GameObject> dungBall;
    float ballDiameter = 0.16f;

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Vec3 lastBeetlePosition{};
};

}  // namespace Scripts::UI
