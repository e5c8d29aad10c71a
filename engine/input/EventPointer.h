#pragma once
// A pointer fed by the window: the windowed runner pushes what the mouse and the touch
// screen did (in bottom-left screen pixels) and the engine takes it at the next frame.
// Touch and mouse may both report one finger; the runner filters the copies a platform
// makes of touches, and the Pointer drops what is left over (see Pointer.h).

#include <optional>
#include <vector>

#include "engine/input/PointerSource.h"

namespace engine {

class EventPointer final : public PointerSource {
  public:
    // Makes a new event pointer the Pointer's source and returns it.
    static EventPointer& Install();

    void Push(PointerPhase phase, Vec2 position) { pending_.push_back({phase, position, true}); }
    // The finger is lost (focus gone, window left): ends a touch that is down, where it
    // was, without a lift (no click).
    void Cancel() { pending_.push_back({PointerPhase::Up, std::nullopt, false}); }

    void Poll(std::int64_t frame, double unscaledTime, std::vector<PointerEvent>& out) override;

  private:
    struct Pending {
        PointerPhase phase;
        std::optional<Vec2> position;
        bool lifted;
    };
    std::vector<Pending> pending_;
    Vec2 last_{};
};

}  // namespace engine
