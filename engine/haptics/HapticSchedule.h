#pragma once
// Pulses waiting for their moment: a pattern's later pulses are handed out by time.
// Starting a pattern or a single pulse replaces whatever was still waiting, as a new
// vibration replaces the last on a phone. Times are seconds on any steady clock.

#include <vector>

#include "engine/haptics/HapticType.h"

namespace engine {

class HapticSchedule {
  public:
    void StartPattern(HapticType type, double now);
    void StartPulse(const HapticPulse& pulse, double now);
    // Hands the pulses due by `now` to `play`, in order, and forgets them.
    template <class Play>
    void Run(double now, Play&& play) {
        std::size_t due = 0;
        while (due < waiting_.size() && waiting_[due].at <= now)
            play(waiting_[due++].pulse);
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(due));
    }
    bool Empty() const { return waiting_.empty(); }

  private:
    struct Waiting {
        double at;
        HapticPulse pulse;
    };
    std::vector<Waiting> waiting_;
};

}  // namespace engine
