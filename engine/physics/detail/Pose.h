#pragma once
// World poses of transforms as the physics reads them, and the map from a collider's
// local space into its body's frame in the play plane. Private to engine/physics.

#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {

// Coordinates beyond this are refused: the simulation loses all precision there.
inline constexpr float kMaxCoordinate = 1e6f;

struct Pose {
    Vec3 position{};
    Quaternion rotation{};
    Vec3 scale{1, 1, 1};
    bool operator==(const Pose&) const = default;
};

// No turn at all (w is then 1 or -1, the same rotation).
inline bool IsIdentity(const Quaternion& q) {
    return q.x == 0 && q.y == 0 && q.z == 0;
}

inline Vec3 Rotate(const Quaternion& q, Vec3 v) {
    return IsIdentity(q) ? v : q * v;
}

// The transform's world pose in one walk up its parents; chain receives a hash of the
// parents, which changes when the transform is moved under another parent.
inline Pose WorldPoseOf(const Transform& transform, std::size_t& chain) {
    Pose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    std::size_t hash = 0;
    for (const Transform* parent = transform.Parent(); parent; parent = parent->Parent()) {
        hash = hash * 1000003u ^ reinterpret_cast<std::uintptr_t>(parent);
        Quaternion r = parent->LocalRotation();
        Vec3 s = parent->LocalScale();
        bool unscaled = s.x == 1 && s.y == 1 && s.z == 1;
        pose.position = Rotate(r, unscaled ? pose.position : Vec3::Scale(pose.position, s)) +
                        parent->LocalPosition();
        if (!IsIdentity(r))
            pose.rotation = r * pose.rotation;
        if (!unscaled)
            pose.scale = Vec3::Scale(s, pose.scale);
    }
    chain = hash;
    return pose;
}

inline bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A pose the simulation can take: finite and within range.
inline bool Usable(const Pose& pose) {
    const Vec3& p = pose.position;
    const Quaternion& q = pose.rotation;
    return Finite(p) && Finite(pose.scale) && std::isfinite(q.x) && std::isfinite(q.y) &&
           std::isfinite(q.z) && std::isfinite(q.w) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

// The turn about z, in radians: where the rotation takes the x axis, seen in the plane.
inline float ZAngle(const Quaternion& q) {
    if (IsIdentity(q))
        return 0;
    Vec3 axis = q * Vec3{1, 0, 0};
    if (std::fabs(axis.x) < 1e-9f && std::fabs(axis.y) < 1e-9f)
        return 0;
    return std::atan2(axis.y, axis.x);
}

inline Vec2 RotateInPlane(Vec2 v, float cosA, float sinA) {
    return {v.x * cosA - v.y * sinA, v.x * sinA + v.y * cosA};
}

// Maps a collider's local points into its body's frame in the plane:
// p -> origin + x * p.x + y * p.y + z * p.z.
struct PlaneFrame {
    Vec2 x{1, 0}, y{0, 1}, z{}, origin{};

    Vec2 Apply(Vec3 p) const { return origin + x * p.x + y * p.y + z * p.z; }
    // How a circle's radius grows: the larger of the two in-plane axes.
    float RadiusScale() const { return std::max(x.Magnitude(), y.Magnitude()); }

    bool NearlyEquals(const PlaneFrame& o) const {
        auto near = [](Vec2 a, Vec2 b) {
            float tolerance = 1e-5f * std::max({1.0f, std::fabs(a.x), std::fabs(a.y)});
            return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
        };
        return near(x, o.x) && near(y, o.y) && near(z, o.z) && near(origin, o.origin);
    }

    // The frame of a collider posed at `collider` on a body at bodyPosition, turned by
    // bodyAngle radians.
    static PlaneFrame Of(const Pose& collider, Vec2 bodyPosition, float bodyAngle) {
        float c = std::cos(-bodyAngle);
        float s = std::sin(-bodyAngle);
        auto axis = [&](Vec3 local) {
            Vec3 world = Rotate(collider.rotation, Vec3::Scale(local, collider.scale));
            return RotateInPlane(world.XY(), c, s);
        };
        PlaneFrame frame;
        frame.x = axis({1, 0, 0});
        frame.y = axis({0, 1, 0});
        frame.z = axis({0, 0, 1});
        frame.origin = RotateInPlane(collider.position.XY() - bodyPosition, c, s);
        return frame;
    }
};

}  // namespace engine::physics_detail
