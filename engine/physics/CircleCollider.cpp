#include "engine/physics/CircleCollider.h"

#include <string>

namespace engine {

void CircleCollider::SetCenter(Vec3 center) {
    center_ = center;
    OutlineChanged();
}

void CircleCollider::SetRadius(float radius) {
    radius_ = radius;
    OutlineChanged();
}

LocalOutline CircleCollider::Outline() const {
    LocalOutline outline;
    outline.kind = LocalOutline::Kind::Circle;
    outline.center = center_;
    outline.radius = radius_;
    bool finite = std::isfinite(center_.x) && std::isfinite(center_.y) && std::isfinite(center_.z);
    if (!finite || !(radius_ > 0) || !std::isfinite(radius_))
        outline.problem = "radius " + std::to_string(radius_) + " encloses no area";
    return outline;
}

}  // namespace engine
