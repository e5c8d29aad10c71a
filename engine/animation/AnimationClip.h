#pragma once
// What an animation does over time: curves of keyed values, each driving one property
// of one object below the animator (found by a path of child names, "" the animator's
// own object, "Panel/Icon" the child Icon of its child Panel).
//
// Properties: the local position, scale and rotation (Euler degrees) per axis, the
// opacity of the object's AlphaTarget (a CanvasGroup, a UI graphic, a world renderer
// that offers one), and the object's active flag (on when the value is 0.5 or more,
// always stepped).
//
// A curve holds its first key's value before it and its last key's value after it
// (engine/core/Keyframes.h says how it reads between and on keys).
// A clip lasts `length` seconds; a looping clip starts again at its end, a clip that
// does not loop holds its end pose.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Keyframes.h"

namespace engine {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationX,
    RotationY,
    RotationZ,
    Alpha,
    Active,
};
// "position.x", "scale.z", "rotation.z", "alpha", "active"; none when unknown.
std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name);
std::string_view AnimatedPropertyName(AnimatedProperty property);

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> keys;  // in time order

    // An empty curve gives 0; a NaN time reads as the start.
    float Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds; values below 1/1000 s count as that
    bool loop = false;
    std::vector<AnimationCurve> curves;

    float Length() const { return length < 0.001f ? 0.001f : length; }
    // Where a clip that has played for `seconds` is: wrapped when it loops, held at its
    // end when it does not.
    float LocalTime(float seconds) const;
};

}  // namespace engine
