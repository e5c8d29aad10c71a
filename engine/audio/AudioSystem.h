#pragma once
// The process's audio: the installed backend, the channels of every AudioSource, and
// the routing of channels through mixer groups.
//
// Until a runner installs another, the backend is a RecordingAudioBackend, so headless
// runs and tests need no sound device. The windowed runner installs the real one:
//     engine::AudioSystem::InstallBackend(std::make_unique<engine::OpenAlAudioBackend>());
// Installing hands every open channel to the new backend with its settings; what was
// sounding does not carry over. Set-up only, like PlayerPrefs::SetStore.
//
// Once per frame (after LateUpdate) the backend is updated: streams refill, finished
// voices are freed and the device is watched. When the device goes (or was never there)
// the game runs on silently and one warning says so; when it comes back a message says
// that too (later losses of the same backend are messages, not warnings). Main thread
// only.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource;

class AudioSystem {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Current();
    // Returns the previous backend. A null backend installs a new RecordingAudioBackend.
    static std::unique_ptr<AudioBackend> InstallBackend(std::unique_ptr<AudioBackend> backend);

    AudioBackend& Backend() { return *backend_; }
    template <class T>
    T* BackendAs() {
        return dynamic_cast<T*>(backend_.get());
    }

    // --- for AudioSource ---
    ChannelId OpenChannel(AudioSource& source);
    void CloseChannel(ChannelId channel);
    // Routes the channel through `group` (an empty handle: straight to the output).
    void Route(ChannelId channel, const AudioMixerGroup& group);

    // --- for AudioMixer: a parameter changed; every channel routed through it follows ---
    void MixerChanged(const AudioMixer& mixer, std::string_view parameter, float decibels);

    // Called once per frame by the frame hook.
    void Update();
    std::size_t OpenChannelCount() const;

  private:
    struct Channel {
        AudioSource* source = nullptr;
        AudioMixerGroup group;
        float gain = 1.0f;
    };
    enum class DeviceState { Unknown, Present, Absent };

    void WatchDevice();
    void HandOverChannels();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Channel> channels_;
    std::vector<ChannelId> freeIds_;
    DeviceState device_ = DeviceState::Unknown;
    bool warned_ = false;
};

// For tests: installs a backend (a new recorder when null) for its lifetime, then puts
// the previous one back.
class ScopedAudioBackend {
  public:
    explicit ScopedAudioBackend(std::unique_ptr<AudioBackend> backend);
    ~ScopedAudioBackend();
    ScopedAudioBackend(const ScopedAudioBackend&) = delete;
    ScopedAudioBackend& operator=(const ScopedAudioBackend&) = delete;

    AudioBackend& Backend() const { return *backend_; }

  private:
    ScopedAudioBackend(std::unique_ptr<AudioBackend> backend, int);

    AudioBackend* backend_;
    std::unique_ptr<AudioBackend> previous_;
};

}  // namespace engine
