/*
 * Stamps each pattern or pulse with the current frame count and appends it to a bounded list.
 */
#include "engine/haptics/RecordingHapticBackend.h"

#include "engine/time/Time.h"

namespace engine {

void RecordingHapticBackend::Record(const HapticEvent& event) {
    // At 512 events the oldest 256 go; the push then makes 257, still within the space reserved at
    // construction.
    if (events_.size() >= kCapacity) {
        const auto half = static_cast<std::ptrdiff_t>(kCapacity / 2);
        events_.erase(events_.begin(), events_.begin() + half);
        dropped_ += kCapacity / 2;
    }
    events_.push_back(event);
}

void RecordingHapticBackend::PlayPattern(HapticType type) {
    Record({HapticEvent::Kind::Pattern, Time::FrameCount(), type, 0, 0});
}

void RecordingHapticBackend::Pulse(int milliseconds, int amplitude) {
    Record(
        {HapticEvent::Kind::Pulse, Time::FrameCount(), HapticType::None, milliseconds, amplitude});
}

}  // namespace engine
