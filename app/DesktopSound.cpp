/*
 * Installs the audio backend and pauses the output device through an OpenAL Soft extension, which
 * is looked up at run time so that a library lacking it just leaves the device running.
 */
#include "app/DesktopSound.h"

#include <AL/alc.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"

namespace app {

namespace {
using PauseDevice = void(ALC_APIENTRY*)(ALCdevice*);
}  // namespace

void InstallDesktopSound(bool enabled) {
    if (enabled)
        engine::AudioSystem::InstallBackend(std::make_unique<engine::OpenAlAudioBackend>());
}

void PauseDesktopSound(bool paused) {
    // Works from whichever context is current, so the backend need not be asked; no context means
    // there is nothing to pause.
    ALCcontext* context = alcGetCurrentContext();
    if (!context)
        return;
    ALCdevice* device = alcGetContextsDevice(context);
    if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
        return;
    const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    // Looked up, not linked: the call is an extension of OpenAL Soft's.
    auto call = reinterpret_cast<PauseDevice>(alcGetProcAddress(device, name));
    if (call)
        call(device);
}

bool DesktopSoundHasDevice() {
    return engine::AudioSystem::Current().Backend().HasDevice();
}

}  // namespace app
