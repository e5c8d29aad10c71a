#pragma once
// SIGINT and SIGTERM end the game like closing its window: the frame loop (windowed,
// headless or "deepdrop play") sees the request, saves progress and exits 0.
//
// main installs the handlers before anything else, so that a signal in the program's
// first moments (opening the store, registering the scenes) is not met by the default
// action. Commands that run no frames give the signals their default action back.

namespace app {

void InstallQuitSignals();
bool QuitSignalled();
// Back to the default action, for a command that never looks at QuitSignalled(); a
// signal that came already takes effect now.
void RestoreDefaultQuitSignals();

}  // namespace app
