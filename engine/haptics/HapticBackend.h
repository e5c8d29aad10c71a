#pragma once
// What makes the device vibrate: the seam between Haptics and a platform (a game
// controller's rumble on the desktop, a recorder in headless runs and tests). Values
// arrive checked: a pattern other than None; a pulse's amplitude in [0, 255] and its
// length in [0, 5000] ms.

#include "engine/haptics/HapticType.h"

namespace engine {

class HapticBackend {
  public:
    virtual ~HapticBackend() = default;
    virtual void PlayPattern(HapticType type) = 0;
    // One pulse of `amplitude` (Android's scale; 0 is felt as nothing) for `milliseconds`.
    virtual void Pulse(int milliseconds, int amplitude) = 0;
    // Once per frame, for patterns whose pulses are spread over time.
    virtual void Update() = 0;
};

}  // namespace engine
