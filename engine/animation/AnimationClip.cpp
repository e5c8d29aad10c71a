/*
 * Turns a playing time into a position within a clip, reads a curve's value at a time, and maps
 * animated properties to their text names and back. A player first passes its elapsed seconds
 * through LocalTime, which keeps the result between 0 and the clip's length, and then evaluates
 * the curves there.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Both lookups below scan this table, so a new property needs a row here and a larger array size.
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
    return EvaluateKeys<Keyframe>(keys, &Keyframe::value, time, 0.0f, interpolation);
}

float AnimationClip::LocalTime(float seconds) const {
    const float duration = Length();
    // Always within the keys: a NaN or infinite time (or an empty clip) must not reach
    // the key search as one.
    if (!(duration > 0) || std::isnan(seconds))
        return 0;
    if (!loop || !std::isfinite(seconds))
        return std::clamp(seconds, 0.0f, duration);
    // fmod keeps the sign of its input: with a length of 1, 2.25 gives 0.25, while -0.25 stays
    // negative and becomes 0.75.
    const float wrapped = std::fmod(seconds, duration);
    return std::clamp(wrapped < 0 ? wrapped + duration : wrapped, 0.0f, duration);
}

}  // namespace engine
