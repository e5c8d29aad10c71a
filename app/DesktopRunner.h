#pragma once
// Runs the game in a window on the desktop: SDL2 video, OpenAL sound, the preference
// file, and the engine on the real clock, one Engine::Tick per frame like headless.

#include "app/CommandLine.h"

namespace app {

// Returns the process exit code: 0 when the window was closed, the game quit, or the
// requested frames ran (also after SIGINT or SIGTERM: progress is saved first); 1 when
// something failed while running; 2 when there is no display, no window can be opened,
// the assets are missing or the scene is unknown (a line on stderr says which).
int RunDesktop(const RunOptions& options);

}  // namespace app
