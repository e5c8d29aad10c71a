/*
 * Describes a circle by centre and radius, with no points, and reports through OutlineChanged when
 * either one changes.
 */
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

void CircleCollider::WriteOutline(LocalOutline& outline) const {
    outline.kind = LocalOutline::Kind::Circle;
    outline.center = center_;
    outline.radius = radius_;
    outline.points.clear();
    outline.source = "outline";
    outline.problem.clear();
    bool finite = std::isfinite(center_.x) && std::isfinite(center_.y) && std::isfinite(center_.z);
    // The radius stays in the outline even when it is refused, so a reader must look at problem
    // first.
    if (!finite || !(radius_ > 0) || !std::isfinite(radius_))
        outline.problem = "radius " + std::to_string(radius_) + " encloses no area";
}

}  // namespace engine
