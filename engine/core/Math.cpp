/*
 * Rotations as quaternions: built from angles, combined, applied to vectors, blended and read back
 * as degrees. Euler() and EulerAngles() must keep the same axis order. Rotating a vector and
 * measuring an angle expect unit length, which is why Euler() normalizes its product.
 */
#include "engine/core/Math.h"

namespace engine {

namespace {
// Brings an angle into 0 up to 360: fmod keeps the sign, so -90 stays -90 and becomes 270. Values
// within about 0.0001 below 360 become 0, so rounding noise around zero does not read as a full
// turn.
float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0)
        r += 360.0f;
    if (r >= 360.0f - 1e-4f)
        r = 0;
    return r;
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vec3::Right());
    Quaternion qy = AngleAxis(yDeg, Vec3::Up());
    Quaternion qz = AngleAxis(zDeg, Vec3::Forward());
    // The rightmost factor acts first: a vector is turned about z, then x, then y.
    return (qy * qx * qz).Normalized();
}

Quaternion Quaternion::AngleAxis(float deg, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = deg * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Most transforms in a scene are not rotated: the identity and unit lengths are answered
// without the arithmetic, which would give the same values (up to the sign of a zero).
Quaternion Quaternion::Normalized() const {
    const float lengthSquared = x * x + y * y + z * z + w * w;
    if (lengthSquared == 1.0f)
        return *this;
    float m = std::sqrt(lengthSquared);
    // A length near zero has no direction to keep, and dividing by it would give huge or NaN
    // components.
    if (m < kEpsilon)
        return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    if (x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f)
        return o;
    if (o.x == 0.0f && o.y == 0.0f && o.z == 0.0f && o.w == 1.0f)
        return *this;
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives q * v * conjugate(q) for a unit q with two cross products. For 90 degrees about z and v =
// (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0) and the last cross product adds (-1, 0, 0),
// leaving (0, 1, 0).
Vec3 Quaternion::operator*(Vec3 v) const {
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return v;
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // Nearly equal rotations (under about 3.6 degrees apart) would divide by a sine close to zero,
    // so they are blended linearly and normalized.
    if (dot > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(dot);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // The dot product is the cosine of half the angle, hence the 2. Rounding can push it just past
    // 1, where acos gives NaN.
    return 2.0f * std::acos(std::min(dot, 1.0f)) * kRad2Deg;
}

Vec3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Near x = ±90 the y and z turns share an axis and only their combination can be recovered, so
    // y takes it all: Euler(90, 50, 20) reads back as (90, 30, 0). The threshold sets x to exactly
    // ±90 from about 89.2 degrees on.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        // asin gives x between -90 and 90 only, so other angles can come back for the same
        // rotation: Euler(120, 0, 0) reads as (60, 180, 180).
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

}  // namespace engine
