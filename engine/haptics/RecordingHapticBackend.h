#pragma once
// The headless haptics backend: feels nothing, writes down every pattern and pulse with
// the frame it came in. It keeps the latest kCapacity events in a list made up front:
// when the list is full its older half is dropped (and counted), so a long headless run
// neither grows it without end nor allocates while it records.

#include <cstddef>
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
    static constexpr std::size_t kCapacity = 512;
    RecordingHapticBackend() { events_.reserve(kCapacity); }

    // Oldest first.
    const std::vector<HapticEvent>& Events() const { return events_; }
    // Events dropped to make room since the last Clear.
    std::size_t Dropped() const { return dropped_; }
    void Clear() {
        events_.clear();
        dropped_ = 0;
    }

    void PlayPattern(HapticType type) override;
    void Pulse(int milliseconds, int amplitude) override;
    void Update() override {}

  private:
    void Record(const HapticEvent& event);

    std::vector<HapticEvent> events_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
