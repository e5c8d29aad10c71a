#pragma once
// An audio channel on a scene object: a current clip, volume, pitch, loop flag and an
// output mixer group. Play sounds the current clip (restarting it); PlayOneShot fires
// any clip at a volume scale, overlapping whatever the channel already plays. Every
// sound of the channel follows its current pitch, volume and group, and pauses, resumes
// and stops with it.
//
// Settings may be made before the object wakes (templates and scene builders set them)
// and are kept when the channel is rented from a pool. Volume is clamped to [0, 1] and
// pitch to [kMinPitch, kMaxPitch]; NaN reads as 1. Disabling the component or its
// object stops its sounds; destroying it frees its channel. Calls on an inactive
// channel change its settings but sound nothing. Main thread only.

#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource final : public Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    // --- settings ---
    const AudioClipPtr& Clip() const { return clip_; }
    // Takes effect at the next Play; what sounds now goes on.
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    const AudioMixerGroup& OutputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup group);

    // --- playback ---
    // Sounds the current clip from its start (nothing without a clip).
    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Holds every sound of the channel; the channel stays paused until UnPause or Play,
    // even if nothing was sounding when it paused.
    void Pause();
    void UnPause();
    void Stop();
    // The current clip is sounding (not paused, not over). One-shots do not count.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    // The channel id, opened on first use.
    ChannelId Channel();

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    // Tells a freshly installed backend everything about this channel.
    void SendSettings(AudioBackend& backend) const;
    bool CanSound() const;
    void CloseChannel();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
    AudioMixerGroup group_;
    bool open_ = false;
    ChannelId channel_ = 0;
};

}  // namespace engine
