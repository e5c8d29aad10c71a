#pragma once
// The value types a tween can drive, and the arithmetic tweens need on them.

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"

namespace engine {

// Any value a To/From tween can interpolate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Color>;

// Values that punch and shake can push around (they move along a direction).
template <class T>
concept OffsetValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3>;

// Non-deduced, so that lambdas are accepted and the type comes from the end value. They
// keep small lambdas inside themselves: making a tween asks nothing of the heap.
template <class T>
using TweenGetter = std::type_identity_t<InlineFunction<T()>>;
template <class T>
using TweenSetter = std::type_identity_t<InlineFunction<void(T)>>;
// Callbacks of tweens and sequences, kept the same way.
using TweenCallback = InlineFunction<void()>;
using TweenListener = InlineFunction<void(bool completed)>;

namespace detail {

template <class T>
T Mix(T a, T b, float t) {
    return a + (b - a) * t;
}

inline float Snap(float v) {
    return static_cast<float>(RoundHalfEven(v));
}
inline Vec2 Snap(Vec2 v) {
    return {Snap(v.x), Snap(v.y)};
}
inline Vec3 Snap(Vec3 v) {
    return {Snap(v.x), Snap(v.y), Snap(v.z)};
}
inline Color Snap(Color c) {
    return {Snap(c.r), Snap(c.g), Snap(c.b), Snap(c.a)};
}

// Offsets are worked out in 3D; narrower values keep their own axes.
template <OffsetValue T>
T FromVec3(Vec3 v) {
    if constexpr (std::same_as<T, float>)
        return v.x;
    else if constexpr (std::same_as<T, Vec2>)
        return v.XY();
    else
        return v;
}
inline Vec3 ToVec3(float v) {
    return {v, 0, 0};
}
inline Vec3 ToVec3(Vec2 v) {
    return Vec3(v);
}
inline Vec3 ToVec3(Vec3 v) {
    return v;
}

}  // namespace detail
}  // namespace engine
