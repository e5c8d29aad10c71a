#pragma once
// The desktop audio backend on OpenAL Soft. A fixed budget of OpenAL sources are the
// voices: a channel's main clip and each of its one-shots take a free voice; when none
// is free the oldest one-shot is stolen (then the oldest main clip that does not loop).
// Clips are uploaded to one buffer each on first play, and the clip then lets its own
// copy of the samples go; clips that are streamed are read from their file a block at a
// time as they play.
//
// With no device (none at start, or one lost while running: ALC_EXT_disconnect) every
// call is accepted and nothing sounds; the device is looked for again every
// `retrySeconds`, and when it is back the channels' looping clips (the music) start
// again. OpenAL Soft's own log is silenced unless ALSOFT_LOGLEVEL is set, so a machine
// without sound says so once, through the audio system. Only one instance at a time
// (OpenAL's context is process-wide). Main thread only.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend final : public AudioBackend {
  public:
    struct Options {
        int voiceBudget = 32;
        double retrySeconds = 2.0;
        std::string deviceName;  // empty: the system's default device
    };

    OpenAlAudioBackend();
    explicit OpenAlAudioBackend(Options options);
    ~OpenAlAudioBackend() override;

    // Voices that exist on the device (the budget, or fewer if the device has fewer).
    int VoiceCount() const;
    int BusyVoiceCount() const;
    // The open device's name, empty without one.
    std::string DeviceName() const;

    void OpenChannel(ChannelId channel) override;
    void CloseChannel(ChannelId channel) override;
    void SetVolume(ChannelId channel, float volume) override;
    void SetOutputGain(ChannelId channel, float gain) override;
    void SetPitch(ChannelId channel, float pitch) override;
    void SetLoop(ChannelId channel, bool loop) override;
    void Play(ChannelId channel, std::string_view channelName, const AudioClip& clip,
              bool loop) override;
    void PlayOneShot(ChannelId channel, std::string_view channelName, const AudioClip& clip,
                     float volumeScale) override;
    void Pause(ChannelId channel) override;
    void Resume(ChannelId channel) override;
    void Stop(ChannelId channel) override;
    bool IsPlaying(ChannelId channel) const override;
    void MixerValueChanged(std::string_view mixer, std::string_view parameter,
                           float decibels) override;
    void Update(double unscaledSeconds) override;
    bool HasDevice() const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
