/*
 * Gives the engine its arithmetic without shared state: free functions for rounding, clamping and
 * interpolation, and small structs that are passed and returned by value. The vector and colour
 * types build on the free functions, so their Lerp clamps t through Clamp01 and Normalized uses
 * kEpsilon as its cut-off. Compound operators go through the binary ones, which keeps each
 * component formula in one place. Angles enter the rotation type in degrees.
 */
#pragma once
// Small value types and the numeric helpers the game shares: vectors, colours,
// rotations, and the rounding rules its arithmetic relies on.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Serves two purposes: the default relative tolerance of Approximately and the length at or below
// which Normalized gives up. Changing it moves both.
inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

// Rounds halves to the nearest even integer (banker's rounding), as the game's
// counters and grid snapping expect: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2.
inline int RoundToInt(double value) {
    // nearbyint follows the current floating-point rounding mode, so halves go to even only while
    // the default mode is in force. The result must fit an int, as the cast is undefined
    // otherwise.
    return static_cast<int>(std::nearbyint(value));
}
// Stays in double, so values beyond the range of int can be rounded too: 2.5 -> 2.0, 3.5 -> 4.0.
inline double RoundHalfEven(double value) {
    return std::nearbyint(value);
}
// Truncation toward zero: 1.9 -> 1, -1.9 -> -1.
inline int TruncateToInt(double value) {
    return static_cast<int>(std::trunc(value));
}
// Rounds toward negative infinity, so it parts from TruncateToInt below zero: -1.2 -> -2, where
// truncation gives -1.
inline int FloorToInt(double value) {
    return static_cast<int>(std::floor(value));
}
// Rounds toward positive infinity: 1.2 -> 2, -1.2 -> -1.
inline int CeilToInt(double value) {
    return static_cast<int>(std::ceil(value));
}

template <class T>
constexpr T Clamp(T value, T lo, T hi) {
    // Needs only operator<. A NaN fails both comparisons and comes back unchanged.
    return value < lo ? lo : (hi < value ? hi : value);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
// Interpolation clamps t to [0, 1]; the unclamped form extrapolates.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    // A t outside [0, 1] runs past the ends: from 10 to 20, t = 1.5 gives 25.
    return a + (b - a) * t;
}
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
    // Exact equality is enough to keep the division below from having a zero divisor.
    if (a == b)
        return 0.0f;
    // Works for a descending range as well: a = 10, b = 0, value = 7.5 gives -2.5 / -10 = 0.25.
    return Clamp01((value - a) / (b - a));
}
// Equality within a tolerance scaled to the operands' size.
inline bool Approximately(float a, float b, float tolerance = kEpsilon) {
    // The 1.0 keeps the tolerance from shrinking to nothing near zero. At 1000 the default allows
    // a difference of about 0.01. NaN is never approximately equal to anything.
    return std::fabs(a - b) <= tolerance * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly; computed values usually want Approximately on each component.
    constexpr bool operator==(const Vec2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared: test it against the squared radius.
    float SqrMagnitude() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float m = Magnitude();
        // A vector too short to have a reliable direction becomes zero, so callers can't count on
        // a length of 1.
        return m > kEpsilon ? *this / m : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
};
inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so that a Vec2 does not turn into a Vec3 with z = 0 unnoticed.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > kEpsilon ? *this / m : Vec3{};
    }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: Right x Up gives (0, 0, 1), which is Forward, and
    // Up x Right gives its opposite.
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // Channels, alpha included, are not clamped. Lerp relies on this, because y - x may have
    // negative channels on the way to a valid colour.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha along with the colour; follow with WithAlpha to dim a colour but keep its
    // opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(Color x, Color y, float t) { return x + (y - x) * Clamp01(t); }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A rotation as a unit quaternion; Euler angles are in degrees, applied Z, then X,
// then Y (the usual order for a y-up world).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vec3 axis);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);
    Vec3 EulerAngles() const;
    // The conjugate, which equals the inverse only for a unit quaternion; normalise first if the
    // length may have drifted.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vec3 operator*(Vec3 v) const;
    // Compares components exactly, so q and -q count as different although they describe the same
    // rotation.
    bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
