#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<AnimatedProperty, std::string_view>, 11> kPropertyNames{{
    {AnimatedProperty::PositionX, "position.x"},
    {AnimatedProperty::PositionY, "position.y"},
    {AnimatedProperty::PositionZ, "position.z"},
    {AnimatedProperty::ScaleX, "scale.x"},
    {AnimatedProperty::ScaleY, "scale.y"},
    {AnimatedProperty::ScaleZ, "scale.z"},
    {AnimatedProperty::RotationX, "rotation.x"},
    {AnimatedProperty::RotationY, "rotation.y"},
    {AnimatedProperty::RotationZ, "rotation.z"},
    {AnimatedProperty::Alpha, "alpha"},
    {AnimatedProperty::Active, "active"},
}};

}  // namespace

std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name) {
    for (const auto& [property, text] : kPropertyNames)
        if (text == name)
            return property;
    return std::nullopt;
}

std::string_view AnimatedPropertyName(AnimatedProperty property) {
    for (const auto& [p, text] : kPropertyNames)
        if (p == property)
            return text;
    return "?";
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The first key after `time`; the one before it starts the segment.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (interpolation == CurveInterpolation::Step || b.time <= a.time)
        return a.value;
    float t = (time - a.time) / (b.time - a.time);
    if (interpolation == CurveInterpolation::Smooth)
        t = t * t * (3 - 2 * t);
    return a.value + (b.value - a.value) * t;
}

float AnimationClip::LocalTime(float seconds) const {
    const float duration = Length();
    if (!loop)
        return std::clamp(seconds, 0.0f, duration);
    const float wrapped = std::fmod(seconds, duration);
    return wrapped < 0 ? wrapped + duration : wrapped;
}

}  // namespace engine
