#pragma once
// What sounds the channels: the one seam between the audio system and a sound library
// (OpenAL Soft on the desktop, a recorder in headless runs and tests).
//
// The audio system opens a channel per AudioSource and tells the backend every change
// of it. A channel has a main clip (Play: replaces the last one, may loop) and any number
// of overlapping one-shots; all of them follow the channel's pitch, volume and output
// gain, and pause, resume and stop together. Values arrive already clamped. A backend
// with no sound device accepts every call and stays silent. Main thread only.

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

using ChannelId = std::uint32_t;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual void OpenChannel(ChannelId channel) = 0;
    // Stops everything the channel plays; the id may be opened again later.
    virtual void CloseChannel(ChannelId channel) = 0;

    virtual void SetVolume(ChannelId channel, float volume) = 0;
    // The linear gain of the mixer groups the channel is routed through.
    virtual void SetOutputGain(ChannelId channel, float gain) = 0;
    virtual void SetPitch(ChannelId channel, float pitch) = 0;
    virtual void SetLoop(ChannelId channel, bool loop) = 0;

    // channelName is for logs; it is not kept beyond the call.
    virtual void Play(ChannelId channel, std::string_view channelName, const AudioClip& clip,
                      bool loop) = 0;
    virtual void PlayOneShot(ChannelId channel, std::string_view channelName, const AudioClip& clip,
                             float volumeScale) = 0;
    virtual void Pause(ChannelId channel) = 0;
    virtual void Resume(ChannelId channel) = 0;
    virtual void Stop(ChannelId channel) = 0;
    // The main clip is sounding (not paused, not finished).
    virtual bool IsPlaying(ChannelId channel) const = 0;

    // A mixer parameter was written (for the record; gains arrive through SetOutputGain).
    virtual void MixerValueChanged(std::string_view mixer, std::string_view parameter,
                                   float decibels) = 0;

    // Once per frame: refill streams, free finished voices, watch the device.
    virtual void Update(double unscaledSeconds) = 0;
    // Whether sound reaches a device now.
    virtual bool HasDevice() const = 0;
};

}  // namespace engine
