/*
 * Builds three perpendicular axes from the direction and converts them to a unit quaternion.
 */
#include "game/ball/LookRotation.h"

#include <cmath>

namespace Scripts::Player {

using engine::Quaternion;
using engine::Vec3;

Quaternion LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    // A normalized vector has squared length near 1, or 0 for no direction, so 0.5 separates them.
    if (f.SqrMagnitude() < 0.5f)
        return Quaternion::Identity();
    Vec3 r = Vec3::Cross(up, f);
    // Parallel to up, the cross product vanishes; an axis not parallel to f replaces it.
    if (r.SqrMagnitude() < 1e-12f)
        r = Vec3::Cross(std::abs(f.x) < 0.9f ? Vec3::Right() : Vec3::Up(), f);
    r = r.Normalized();
    const Vec3 u = Vec3::Cross(f, r);
    // The rotation matrix has columns r, u, f; convert it to a quaternion.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch divides by four times a component that is large enough. Forward -z gives trace
    // -1 and takes the y branch: s = 4, y = 1, a half turn.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

}  // namespace Scripts::Player
