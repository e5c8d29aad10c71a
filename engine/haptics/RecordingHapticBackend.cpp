#include "engine/haptics/RecordingHapticBackend.h"

#include "engine/time/Time.h"

namespace engine {

void RecordingHapticBackend::PlayPattern(HapticType type) {
    events_.push_back({HapticEvent::Kind::Pattern, Time::FrameCount(), type, 0, 0});
}

void RecordingHapticBackend::Pulse(int milliseconds, int amplitude) {
    events_.push_back(
        {HapticEvent::Kind::Pulse, Time::FrameCount(), HapticType::None, milliseconds, amplitude});
}

}  // namespace engine
