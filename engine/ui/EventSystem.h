#pragma once
// Routes the pointer's events of each frame to the UI: at the start of the frame, right
// after the pointer has read its source, each event goes to the topmost element under
// the finger (see UiRaycast.h) and up through its parents to the first that takes it.
//
//   down      claims the touch for the UI when it lands on any UI element (so pickers in
//             the world leave it alone, Pointer::TouchClaimedByUi), then down to the hit
//             element, initialize-drag to the element that would drag
//   move      past PixelDragThreshold from the down: begin drag; then drag on each move.
//             A drag taken by another object than the pressed one releases the press
//             (it gets its up now and no click)
//   up        up to the pressed element; click when the finger is still over it; end drag.
//             A touch that ended without a lift (PointerEvent::lifted false: input off,
//             the pointer lost) gets its up and end of drag but no click. Each touch ends
//             once: a handler that switches the system off hears no second up.
//
// One EventSystem per scene is usual; the one enabled last is Current() and routes.
// Disabling it (or having none) switches the UI's pointer events off: nothing is routed
// and no touch is claimed. A touch that is held when it is switched off is released at
// once: the pressed element gets its up (no click) and a drag its end, so no control
// stays pressed.
//
// The first EventSystem enabled under an Engine hooks itself into the engine's input
// phase; the hook stays for that engine's life and routes for whichever is current.

#include <optional>

#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem final : public Component {
  public:
    static EventSystem* Current();

    // Distance in pixels a touch must travel before it counts as a drag.
    float PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The touch being routed now, if one is held.
    const PointerEventData* CurrentTouch() const { return touch_ ? &*touch_ : nullptr; }
    // Whether the pointer is over a UI element that takes touches.
    static bool IsPointerOverUi();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    static void RouteFrame();
    void Route(const PointerEvent& event);
    void OnDown(const PointerEvent& event);
    void OnMove(const PointerEvent& event);
    void OnUp(const PointerEvent& event);
    void BeginDragIfFar(PointerEventData& touch);
    void Release();

    float dragThreshold_ = 10;
    std::optional<PointerEventData> touch_;
};

}  // namespace engine
