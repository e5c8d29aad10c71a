#pragma once
// The desktop's sound: OpenAL Soft on the default device (the audio layer runs on
// silently, with one warning, when there is none, and picks a device up again when one
// comes back), paused as a whole while the game is in the background.

namespace app {

// Installs the OpenAL backend; with `enabled` false the silent recorder stays.
void InstallDesktopSound(bool enabled);
// Stops (or restarts) the whole output device, so nothing plays on while the game is
// paused and no stream runs dry meanwhile. Does nothing without a device.
void PauseDesktopSound(bool paused);
// Whether sound reaches a device now.
bool DesktopSoundHasDevice();

}  // namespace app
