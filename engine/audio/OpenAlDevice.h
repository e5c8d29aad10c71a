#pragma once
// The OpenAL device and its context, for OpenAlAudioBackend (OpenAL types stay in
// these adapter files).

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::openal {

class Device {
  public:
    // The named device (empty: the default one) with a current context, or nullptr when
    // no device can be opened.
    static std::unique_ptr<Device> Open(const std::string& name);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // False once the device reports itself gone (unplugged, server died, write failed).
    bool IsConnected() const;
    std::string Name() const;
    // Up to `count` sources, fewer if the device runs out.
    std::vector<ALuint> MakeSources(int count);

  private:
    Device(ALCdevice* device, ALCcontext* context);
    ALCdevice* device_;
    ALCcontext* context_;
    bool canTellDisconnect_;
};

// Keeps OpenAL Soft (and the ALSA library under it) from printing to the terminal on a
// machine without sound; the audio system says it once instead. Call before the first
// OpenAL call; an ALSOFT_LOGLEVEL the user set is kept.
void QuietLibraryLogs();

}  // namespace engine::openal
