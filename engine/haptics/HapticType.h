#pragma once
// The named haptic patterns callers pass, by value, and what each one plays: a short
// list of pulses (a delay from the pattern's start, a strength for the strong and the
// weak motor, a length). How a pattern feels on a given device is the backend's.

#include <array>
#include <span>
#include <string_view>

namespace engine {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

std::string_view HapticTypeName(HapticType type);

struct HapticPulse {
    int delayMilliseconds = 0;  // from the pattern's start
    float low = 0.0f;           // strong, slow motor, 0 to 1
    float high = 0.0f;          // weak, fast motor, 0 to 1
    int milliseconds = 0;
};

// The pulses of a pattern, in time order; empty for None and unknown values.
std::span<const HapticPulse> HapticPatternPulses(HapticType type);

}  // namespace engine
