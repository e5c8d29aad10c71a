#pragma once
// A circle in the play plane: Radius [0.5] around Center [(0, 0, 0)], in the object's
// local space. On a scaled object the radius grows with the larger of the x and y
// scales, so the circle stays round.

#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider final : public Collider {
  public:
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void WriteOutline(LocalOutline& out) const override;
    const char* KindName() const override { return "CircleCollider"; }

  private:
    Vec3 center_{};
    float radius_ = 0.5f;
};

}  // namespace engine
