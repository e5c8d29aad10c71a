/*
 * Turns each pulse's delay in milliseconds into a due time in seconds on the caller's clock: 150
 * ms started at 2.0 falls due at 2.15.
 */
#include "engine/haptics/HapticSchedule.h"

namespace engine {

void HapticSchedule::StartPattern(HapticType type, double now) {
    waiting_.clear();
    for (const HapticPulse& pulse : HapticPatternPulses(type))
        waiting_.push_back({now + pulse.delayMilliseconds / 1000.0, pulse});
}

void HapticSchedule::StartPulse(const HapticPulse& pulse, double now) {
    waiting_.clear();
    waiting_.push_back({now + pulse.delayMilliseconds / 1000.0, pulse});
}

}  // namespace engine
