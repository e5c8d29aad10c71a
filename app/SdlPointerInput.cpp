/*
 * Turns SDL's mouse and touch events into one stream of Down, Move and Up on the EventPointer.
 * mouseDown_ and finger_ record who holds the pointer, and at most one of them is set: a press
 * from the other device pushes nothing until the holder lets go. Release ends a hold that will get
 * no normal Up. Positions go through mapping_, so SetMapping has to be kept current for them to
 * land correctly.
 */
#include "app/SdlPointerInput.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include "engine/input/Hover.h"
#include "engine/time/Time.h"

namespace app {

using engine::PointerPhase;

// The global button state is asked because it also knows of a release made outside the window, for
// which no event may have come.
SdlPointerInput::SdlPointerInput(engine::EventPointer& pointer)
    : pointer_(pointer), leftHeld_([] {
          return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
      }) {}

void SdlPointerInput::Down(engine::Vec2 at) {
    // Hovering ends before the press is pushed, so the pointer is not both hovering and down.
    engine::Hover::Leave(engine::Time::UnscaledTime());
    pointer_.Push(PointerPhase::Down, at);
}

// For example, finger.x = 0.5 in a window 800 wide is window point 400, which is then mapped like
// a mouse position.
engine::Vec2 SdlPointerInput::FingerPoint(const SDL_TouchFingerEvent& finger) const {
    // Touch positions come normalised to the window.
    return mapping_.ToScreen(finger.x * static_cast<float>(mapping_.windowWidth),
                             finger.y * static_cast<float>(mapping_.windowHeight));
}

bool SdlPointerInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            // The press is claimed but mouseDown_ stays false, so its later release is not taken
            // for an Up.
            if (finger_)
                return true;  // a finger already holds the pointer
            mouseDown_ = true;
            Down(mapping_.ToScreen(static_cast<float>(event.button.x),
                                   static_cast<float>(event.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return false;
            if (!mouseDown_) {
                // Hovering: no finger, but the game may hold still where the player aims.
                engine::Hover::MoveTo(mapping_.ToScreen(static_cast<float>(event.motion.x),
                                                        static_cast<float>(event.motion.y)),
                                      engine::Time::UnscaledTime());
                // Not claimed, so the caller can still use the motion.
                return false;
            }
            pointer_.Push(PointerPhase::Move,
                          mapping_.ToScreen(static_cast<float>(event.motion.x),
                                            static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                return false;
            mouseDown_ = false;
            pointer_.Push(PointerPhase::Up, mapping_.ToScreen(static_cast<float>(event.button.x),
                                                              static_cast<float>(event.button.y)));
            return true;
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ || mouseDown_)
                return false;
            // The id ties later events to this finger; the motions and lifts of other fingers fail
            // the comparison and are ignored.
            finger_ = event.tfinger.fingerId;
            Down(FingerPoint(event.tfinger));
            return true;
        case SDL_FINGERMOTION:
            if (!finger_ || event.tfinger.fingerId != *finger_ ||
                event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return false;
            pointer_.Push(PointerPhase::Move, FingerPoint(event.tfinger));
            return true;
        case SDL_FINGERUP:
            if (!finger_ || event.tfinger.fingerId != *finger_ ||
                event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return false;
            // A second finger already resting on the screen does not take over: with finger_ empty
            // its motions are refused, and only a new touch starts a hold.
            finger_.reset();
            pointer_.Push(PointerPhase::Up, FingerPoint(event.tfinger));
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_LEAVE)
                engine::Hover::Leave(engine::Time::UnscaledTime());
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Claimed even when nothing was down, in which case Release does nothing.
                Release();
                return true;
            }
            // A drag may leave the window with the button still held, and it must go on; only a
            // button found to be up ends it. A touch is not ended here.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE && mouseDown_ && !leftHeld_()) {
                Release();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void SdlPointerInput::Release() {
    // Keeps a Cancel from being pushed when no press is open, so Release may be called at any
    // time.
    if (!IsDown())
        return;
    mouseDown_ = false;
    finger_.reset();
    pointer_.Cancel();
}

}  // namespace app
