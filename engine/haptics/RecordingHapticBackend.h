#pragma once
// The headless haptics backend: feels nothing, writes down every pattern and pulse with
// the frame it came in.

#include <cstdint>
#include <vector>

#include "engine/haptics/HapticBackend.h"

namespace engine {

struct HapticEvent {
    enum class Kind { Pattern, Pulse };
    Kind kind = Kind::Pattern;
    std::int64_t frame = 0;
    HapticType pattern = HapticType::None;  // Pattern
    int milliseconds = 0;                   // Pulse
    int amplitude = 0;                      // Pulse
    bool operator==(const HapticEvent&) const = default;
};

class RecordingHapticBackend final : public HapticBackend {
  public:
    const std::vector<HapticEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

    void PlayPattern(HapticType type) override;
    void Pulse(int milliseconds, int amplitude) override;
    void Update() override {}

  private:
    std::vector<HapticEvent> events_;
};

}  // namespace engine
