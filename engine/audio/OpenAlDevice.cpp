/*
 * Opens an OpenAL device with one context and makes sources on it. Open silences the logs before
 * its first OpenAL call, then opens the device, creates the context and makes it current, which
 * MakeSources relies on. The destructor undoes those steps in reverse.
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/alext.h>

#include <cstdlib>

namespace engine::openal {

#ifdef DEEPDROP_HAVE_ALSA
void QuietAlsaLog();  // AlsaLog.cpp
#endif

void QuietLibraryLogs() {
    static const bool done = [] {
        // The last argument, 0, keeps a value that is already in the environment.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef DEEPDROP_HAVE_ALSA
        QuietAlsaLog();
#endif
        return true;
    }();
    static_cast<void>(done);
}

std::unique_ptr<Device> Device::Open(const std::string& name) {
    QuietLibraryLogs();
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device)
        return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Channels are not placed in space: no distance attenuation, no panning.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1.0f);
    return std::unique_ptr<Device>(new Device(device, context));
}

Device::Device(ALCdevice* device, ALCcontext* context)
    : device_(device),
      context_(context),
      canTellDisconnect_(alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE) {}

Device::~Device() {
    // A context must not be current when it is destroyed, and a device cannot be closed while it
    // still has one.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

bool Device::IsConnected() const {
    // Without the extension a loss cannot be seen, so the device counts as connected.
    if (!canTellDisconnect_)
        return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}

std::string Device::Name() const {
    const ALCchar* name = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
    if (!name || !*name)
        name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

std::vector<ALuint> Device::MakeSources(int count) {
    std::vector<ALuint> sources;
    // One source per call, because alGenSources makes all it is asked for or none: with room for
    // 20, a request for 32 still yields 20.
    for (int i = 0; i < count; ++i) {
        ALuint source = 0;
        // Clears an older error, which would otherwise end the loop early.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            break;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        sources.push_back(source);
    }
    return sources;
}

}  // namespace engine::openal
