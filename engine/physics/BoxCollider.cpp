/*
 * Describes a box as four corner points in the object's local space. The setters store the value
 * and call OutlineChanged, and WriteOutline reads the stored values whenever an outline is asked
 * for.
 */
#include "engine/physics/BoxCollider.h"

#include <sstream>

namespace engine {

namespace {
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
std::string Describe(Vec3 v) {
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}
}  // namespace

void BoxCollider::SetCenter(Vec3 center) {
    center_ = center;
    OutlineChanged();
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    OutlineChanged();
}

void BoxCollider::WriteOutline(LocalOutline& outline) const {
    outline.kind = LocalOutline::Kind::Points;
    outline.center = center_;
    outline.radius = 0;
    outline.points.clear();
    outline.source = "outline";
    outline.problem.clear();
    // A negative size is refused like a zero one. The points were cleared above, so a refused box
    // leaves no old corners behind.
    if (!Finite(center_) || !Finite(size_) || !(size_.x > 0) || !(size_.y > 0)) {
        outline.problem =
            "size " + Describe(size_) + " at centre " + Describe(center_) + " encloses no area";
        return;
    }
    float hx = size_.x * 0.5f;
    float hy = size_.y * 0.5f;
    // Size (2, 1, 1) around (3, 0, 0) gives x from 2 to 4 and y from -0.5 to 0.5.
    for (Vec3 corner : {Vec3{-hx, -hy, 0}, Vec3{hx, -hy, 0}, Vec3{hx, hy, 0}, Vec3{-hx, hy, 0}})
        outline.points.push_back(center_ + corner);
}

}  // namespace engine
