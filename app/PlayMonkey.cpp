/*
 * Turns random draws into touches: with the finger up it may start a tap, a button press or a
 * drag, and with it down it may move or let go. A drag lasts over many calls. The draws share one
 * seeded generator, so adding or reordering one changes what follows for the same seed.
 */
#include "app/PlayMonkey.h"

#include "engine/camera/Screen.h"

namespace app {

engine::Vec2 PlayMonkey::AnyPoint() {
    std::uniform_real_distribution<float> x(0, static_cast<float>(engine::Screen::Width()));
    std::uniform_real_distribution<float> y(0, static_cast<float>(engine::Screen::Height()));
    return {x(random_), y(random_)};
}

engine::Vec2 PlayMonkey::Near(engine::Vec2 point, float reach) {
    std::uniform_real_distribution<float> d(-reach, reach);
    return {point.x + d(random_), point.y + d(random_)};
}

void PlayMonkey::Act(const PlayView& /*view*/, engine::ScriptedPointer& finger) {
    if (!pressed_) {
        if (Chance(0.08))
            StartSomething(finger);
        return;
    }
    // Moving and letting go are drawn separately, so both can happen in one call.
    if (Chance(0.3)) {
        at_ = Near(at_, 120);
        finger.Move(at_);
        moved_ = true;
    }
    if (Chance(0.06)) {
        finger.Release();
        pressed_ = false;
        // A press released without moving counts as neither a move nor a tap.
        if (moved_)
            ++moves_;
    }
}

void PlayMonkey::StartSomething(engine::ScriptedPointer& finger) {
    std::uniform_int_distribution<int> pick(0, 9);
    const int what = pick(random_);
    // Of ten equal picks, 0 to 2 tap, 3 and 4 press a button, and 5 to 9 begin a drag.
    if (what < 3) {
        // A tap somewhere: down and up within the frame.
        finger.Press(AnyPoint()).Release();
        ++taps_;
    } else if (what < 5) {
        auto buttons = VisibleButtonCentres();
        // With no buttons the upper bound size() - 1 would wrap round.
        if (!buttons.empty()) {
            std::uniform_int_distribution<std::size_t> which(0, buttons.size() - 1);
            finger.Press(buttons[which(random_)]).Release();
            ++taps_;
        }
    } else {
        at_ = AnyPoint();
        finger.Press(at_);
        pressed_ = true;
        moved_ = false;
    }
}

}  // namespace app
