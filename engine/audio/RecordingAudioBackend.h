#pragma once
// The headless audio backend: sounds nothing and writes down everything it is told,
// with the frame it happened in, so tests can read what the game played. Every event
// carries the channel's settings at that moment (volume, pitch, output gain, loop).
//
// It keeps the last `capacity` events (older ones are dropped, and counted), so a long
// headless run does not grow without end: in a ring whose slots, once all made, are
// written over in place, so that recording allocates nothing once warm. Its "device" is
// present until a test says otherwise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, OneShot, Pause, Resume, Stop, Volume, OutputGain, Pitch, Loop, Mixer };

    Kind kind = Kind::Play;
    std::int64_t frame = 0;
    ChannelId channel = 0;
    std::string channelName;   // the last name the channel played under
    std::string clip;          // Play and OneShot
    float volume = 1.0f;       // the channel's volume; for OneShot times its scale
    float volumeScale = 1.0f;  // OneShot
    float pitch = 1.0f;
    float outputGain = 1.0f;
    bool loop = false;
    std::string mixer;      // Mixer
    std::string parameter;  // Mixer
    float decibels = 0.0f;  // Mixer
};

const char* ToString(AudioEvent::Kind kind);

class RecordingAudioBackend final : public AudioBackend {
  public:
    static constexpr std::size_t kDefaultCapacity = 512;
    explicit RecordingAudioBackend(std::size_t capacity = kDefaultCapacity);

    // The kept events, oldest first.
    std::vector<AudioEvent> Events() const;
    std::vector<AudioEvent> EventsOf(AudioEvent::Kind kind) const;
    // Plays and one-shots, in order.
    std::vector<AudioEvent> Sounds() const;
    std::size_t DroppedCount() const { return dropped_; }
    void Clear();

    // Pretends the sound device went away (false) or came back.
    void SetDeviceConnected(bool connected) { connected_ = connected; }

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
    bool HasDevice() const override { return connected_; }

  private:
    struct Channel {
        std::string name;
        float volume = 1.0f;
        float pitch = 1.0f;
        float gain = 1.0f;
        bool loop = false;
        bool playing = false;  // a main clip was started and not stopped
        bool paused = false;
        double mainEnds = 0;  // unscaled time the main clip ends, unless it loops
        double pausedAt = 0;
    };

    AudioEvent& Record(AudioEvent::Kind kind, ChannelId channel);
    // A slot at the ring's end, its names with room for common ones.
    AudioEvent& NewSlot();
    static constexpr std::size_t kNameRoom = 31;
    Channel& State(ChannelId channel) { return channels_[channel]; }

    template <class Visit>
    void ForEachEvent(Visit&& visit) const {
        for (std::size_t i = 0; i < count_; ++i)
            visit(ring_[(head_ + i) % ring_.size()]);
    }

    std::size_t capacity_;
    std::vector<AudioEvent> ring_;  // made up to capacity_, then written over
    std::size_t head_ = 0;          // the oldest kept event
    std::size_t count_ = 0;
    std::size_t dropped_ = 0;
    std::unordered_map<ChannelId, Channel> channels_;
    bool connected_ = true;
};

}  // namespace engine
