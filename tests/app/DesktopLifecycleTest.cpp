/*
 * Feeds hand-built SDL window events to one DesktopLifecycle and checks what Handle returns and
 * whether the pause holds. Lost focus and a minimised window are separate reasons to pause, and
 * Handle returns true just when the combined state flips, not when one reason changes under the
 * other.
 */
#include "app/DesktopLifecycle.h"

#include <gtest/gtest.h>

namespace app {
namespace {

SDL_WindowEvent Event(SDL_WindowEventID id) {
    SDL_WindowEvent event{};
    event.type = SDL_WINDOWEVENT;
    event.event = static_cast<Uint8>(id);
    return event;
}

TEST(DesktopLifecycleTest, FocusLossAndMinimisingPauseUntilBothAreUndone) {
    DesktopLifecycle life;
    EXPECT_FALSE(life.Paused());
    EXPECT_TRUE(life.Handle(Event(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_TRUE(life.Paused());
    EXPECT_FALSE(life.Handle(Event(SDL_WINDOWEVENT_MINIMIZED)));  // already paused
    EXPECT_FALSE(life.Handle(Event(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_TRUE(life.Paused()) << "still minimised";
    EXPECT_TRUE(life.Handle(Event(SDL_WINDOWEVENT_RESTORED)));
    EXPECT_FALSE(life.Paused());
    EXPECT_FALSE(life.Handle(Event(SDL_WINDOWEVENT_MOVED)));
    // Hiding counts as minimising, so it pauses even though the window has focus.
    EXPECT_TRUE(life.Handle(Event(SDL_WINDOWEVENT_HIDDEN)));
    EXPECT_TRUE(life.Minimised());
    EXPECT_TRUE(life.Handle(Event(SDL_WINDOWEVENT_SHOWN)));
}

}  // namespace
}  // namespace app
