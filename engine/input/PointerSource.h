#pragma once
// Where the pointer's events come from: a script (headless runs and tests) or the window
// (EventPointer, fed by the windowed runner). The Pointer asks its source once a frame.

#include <cstdint>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

class PointerSource {
  public:
    virtual ~PointerSource() = default;
    // Appends what happened since the last poll, in order, for the frame about to run
    // (frame counts from 1; unscaledTime is the engine clock's time in seconds).
    // touchId may be left 0: the Pointer numbers touches itself.
    virtual void Poll(std::int64_t frame, double unscaledTime, std::vector<PointerEvent>& out) = 0;
};

}  // namespace engine
