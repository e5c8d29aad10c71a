#pragma once
// SIGINT and SIGTERM end the desktop game like closing its window: the frame loop sees
// the request, saves progress and exits 0.

namespace app {

void InstallQuitSignals();
bool QuitSignalled();

}  // namespace app
