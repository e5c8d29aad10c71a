/*
 * Taps the middle of the screen until the game stops waiting for its first touch, then leaves the
 * level alone until it has an outcome and presses the first visible button. busyUntil_ holds back
 * new decisions while a tap is still being played out.
 */
#include "app/PlayIdle.h"

#include "engine/camera/Screen.h"

namespace app {

void PlayIdle::Act(const PlayView& view, engine::ScriptedPointer& finger) {
    if (!view.levelOn || view.frame < busyUntil_)
        return;
    if (view.outcome != Main::Scripts::System::LevelOutcome::Playing) {
        const auto buttons = VisibleButtonCentres();
        // A press at frame 100 allows the next at frame 130.
        if (!buttons.empty() && view.frame - lastButton_ >= kButtonEveryFrames) {
            Tap(view.frame, buttons.front(), finger);
            lastButton_ = view.frame;
        }
        return;
    }
    if (started_)
        return;
    // Tap the ready screen once its cover has lifted, again until the ball goes.
    if (tappedToStart_ && !WaitingForFirstTouch()) {
        started_ = true;
        return;
    }
    if (!SceneChanging()) {
        Tap(view.frame,
            engine::Vec2{engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f}, finger);
        tappedToStart_ = true;
    }
    // Replaces the shorter wait set by Tap(), and also spaces the checks while a scene is
    // changing.
    busyUntil_ = view.frame + kRetryFrames;
}

void PlayIdle::Tap(std::int64_t frame, engine::ScriptedPointer::Point at,
                   engine::ScriptedPointer& finger) {
    // Called at frame 100, this presses at 101, releases at 103 and stays busy until 104.
    finger.PressAt(frame + 1, at).ReleaseAt(frame + 1 + kTapFrames);
    busyUntil_ = frame + 2 + kTapFrames;
    ++taps_;
}

}  // namespace app
