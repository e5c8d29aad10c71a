#pragma once
// What a UI element hears about the touch that reaches it: where the finger is and was,
// which objects the touch is bound to, and whether it became a drag. One touch keeps one
// record from its down to its up; handlers get it by reference for the duration of the
// call and copy what they want to keep.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

struct PointerEventData {
    std::uint64_t touchId = 0;
    Vec2 position{};       // screen pixels, now
    Vec2 delta{};          // since the previous event of this touch
    Vec2 pressPosition{};  // where the touch went down
    double pressTime = 0;  // unscaled seconds when it went down

    // The object under the pointer at this event (the hit graphic's), if any: looked up
    // when asked, since a drag moves every frame and its handlers seldom ask.
    GameObject* CurrentRaycast() const;
    // The object the down was hit on, whether or not it handles anything.
    Ref<GameObject> rawPointerPress;
    // The object that took the down (or would take the click); cleared when a drag
    // starts on another object, which also ends any chance of a click.
    Ref<GameObject> pointerPress;
    // The object that takes the drag, if any.
    Ref<GameObject> pointerDrag;

    bool dragging = false;
    // Still a click if it ends on the pressed object.
    bool eligibleForClick = false;
};

}  // namespace engine
