#pragma once
// Rays, planes and rectangles: what cameras, picking and the UI share.

#include <optional>

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};  // unit length when made by a camera
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vec3 normal{0, 0, 1};  // unit length
    float distance = 0;    // n . p + distance = 0 for every point p of the plane

    Plane() = default;
    Plane(Vec3 inNormal, Vec3 inPoint)
        : normal(inNormal.Normalized()), distance(-Vec3::Dot(normal, inPoint)) {}

    // The distance along the ray to the plane; none when the ray is parallel to it.
    // A negative distance means the plane is behind the ray's origin.
    std::optional<float> Raycast(const Ray& ray) const {
        float facing = Vec3::Dot(ray.direction, normal);
        if (std::fabs(facing) < 1e-12f)
            return std::nullopt;
        return -(Vec3::Dot(ray.origin, normal) + distance) / facing;
    }
};

// An axis-aligned rectangle: x and y are its bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
