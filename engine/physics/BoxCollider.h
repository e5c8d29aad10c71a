#pragma once
// A rectangle in the play plane: Size [(1, 1, 1)] around Center [(0, 0, 0)], in the
// object's local space. z of the size is kept as data; the plane uses x and y.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

    void WriteOutline(LocalOutline& out) const override;
    const char* KindName() const override { return "BoxCollider"; }

  private:
    Vec3 center_{};
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
