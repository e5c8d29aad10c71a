/*
 * Drives SdlPointerInput with synthetic SDL mouse, touch and window events and checks the single
 * stream of Down, Move and Up that reaches the engine's EventPointer. The fixture connects the two
 * with a one-to-one mapping, and Take collects the result once at the end of a test. Between
 * events, IsDown tells whether the one finger is held. Positions come out in screen pixels with y
 * upwards, so window y 1200 is expected as 1280 - 1200 = 80.
 */
#include "app/SdlPointerInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

using engine::PointerPhase;

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, and motion and button events keep their fields in different members,
    // so the one that fits the type has to be filled.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives touch positions as fractions of the window, from 0 to 1, not pixels. The default touch
// id is an ordinary device, unlike SDL_MOUSE_TOUCHID, which marks touches SDL makes from a mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

class SdlPointerInputTest : public ::testing::Test {
  protected:
    SdlPointerInputTest() : input_(pointer_) {
        // A 720 x 1280 window: window y down becomes screen y up.
        input_.SetMapping({720, 1280, 720, 1280, {0, 0, 720, 1280}});
        // The lambda reads leftHeld_ at each call, so a test can change the button's state between
        // events.
        input_.SetLeftButtonQuery([this] { return leftHeld_; });
    }
    std::vector<engine::PointerEvent> Take() {
        std::vector<engine::PointerEvent> out;
        pointer_.Poll(1, 0, out);
        return out;
    }

    // Declared before input_, which is constructed with it and must be destroyed first.
    engine::EventPointer pointer_;
    SdlPointerInput input_;
    bool leftHeld_ = true;
};

TEST_F(SdlPointerInputTest, TheLeftButtonIsTheFingerAndOtherButtonsAreNot) {
    input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 1280, 0, SDL_BUTTON_RIGHT));
    input_.Handle(Mouse(SDL_MOUSEMOTION, 110, 1200));  // hovering: no finger
    input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 1200));
    input_.Handle(Mouse(SDL_MOUSEMOTION, 150, 1100));
    input_.Handle(Mouse(SDL_MOUSEBUTTONUP, 160, 1000));
    const auto events = Take();
    // The right button's press and the hovering move leave nothing behind; the three events are
    // the left button's press, drag and release.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_FLOAT_EQ(events[0].position.y, 80);
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_FLOAT_EQ(events[1].position.x, 150);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_FLOAT_EQ(events[2].position.y, 280);
}

TEST_F(SdlPointerInputTest, OneFingerCountsOnceWhateverSdlMakesUpFromIt) {
    // A touch, SDL's mouse copy of it, a second finger, and a touch made up from a mouse.
    input_.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 360, 640, SDL_TOUCH_MOUSEID));
    input_.Handle(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
    input_.Handle(Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f));
    input_.Handle(Finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f, SDL_MOUSE_TOUCHID));
    input_.Handle(Finger(SDL_FINGERMOTION, 1, 0.5f, 0.25f));
    input_.Handle(Mouse(SDL_MOUSEBUTTONUP, 360, 320, SDL_TOUCH_MOUSEID));
    input_.Handle(Finger(SDL_FINGERUP, 2, 0.2f, 0.2f));
    input_.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.25f));
    const auto events = Take();
    // Nine events go in and only finger 1's three come out: the copies are dropped by their device
    // ids, and finger 2 is ignored because finger 1 is already down.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_FLOAT_EQ(events[0].position.x, 360);
    EXPECT_FLOAT_EQ(events[0].position.y, 640);
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    // A touch at 0.25 of the height is window y 320, which is 1280 - 320 = 960 from the bottom.
    EXPECT_FLOAT_EQ(events[1].position.y, 960);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_FALSE(input_.IsDown());
}

TEST_F(SdlPointerInputTest, FocusLossOrLeavingWithTheButtonUpLetsTheFingerGo) {
    input_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    // Dragging out of the window with the button held keeps the finger down.
    input_.Handle(Window(SDL_WINDOWEVENT_LEAVE));
    EXPECT_TRUE(input_.IsDown());
    // The release happened outside, unseen: leaving again with the button up ends it.
    leftHeld_ = false;
    input_.Handle(Window(SDL_WINDOWEVENT_LEAVE));
    EXPECT_FALSE(input_.IsDown());

    input_.Handle(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    input_.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(input_.IsDown());
    input_.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // nothing down: nothing sent

    const auto events = Take();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    // A leave event carries no position, so the Up repeats the last one known: 1280 - 100 = 1180.
    EXPECT_FLOAT_EQ(events[1].position.y, 1180) << "ends where it last was";
    EXPECT_EQ(events[2].phase, PointerPhase::Down);
    EXPECT_EQ(events[3].phase, PointerPhase::Up);
}

}  // namespace
}  // namespace app
