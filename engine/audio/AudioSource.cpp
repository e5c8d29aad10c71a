/*
 * Keeps a source's settings locally and mirrors them to the current backend only while a channel
 * is open. The first playback call opens the channel through Channel(), which sends whatever was
 * set until then; later setters store the value first and forward it at once. Starting a sound
 * needs a live, enabled component, while stopping and resuming need only an open channel.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"

namespace engine {

AudioSource::~AudioSource() {
    CloseChannel();
}

// channel_ has to be assigned before Route and SendSettings, since both address the backend by
// that id.
ChannelId AudioSource::Channel() {
    if (!open_) {
        AudioSystem& system = AudioSystem::Current();
        channel_ = system.OpenChannel(*this);
        open_ = true;
        system.Route(channel_, group_);
        SendSettings(system.Backend());
    }
    return channel_;
}

void AudioSource::SendSettings(AudioBackend& backend) const {
    backend.SetVolume(channel_, volume_);
    backend.SetPitch(channel_, pitch_);
    backend.SetLoop(channel_, loop_);
}

// Clearing open_ makes a second call return early: OnDestroy closes the channel and the destructor
// then finds nothing to do.
void AudioSource::CloseChannel() {
    if (!open_)
        return;
    open_ = false;
    AudioSystem::Current().CloseChannel(channel_);
}

bool AudioSource::CanSound() const {
    return IsAlive() && IsActiveAndEnabled();
}

void AudioSource::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    if (open_)
        AudioSystem::Current().Backend().SetVolume(channel_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = ClampPitch(pitch);
    if (open_)
        AudioSystem::Current().Backend().SetPitch(channel_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (open_)
        AudioSystem::Current().Backend().SetLoop(channel_, loop_);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup group) {
    group_ = std::move(group);
    if (open_)
        AudioSystem::Current().Route(channel_, group_);
}

void AudioSource::Play() {
    if (!CanSound() || !clip_)
        return;
    const ChannelId id = Channel();
    paused_ = false;
    AudioSystem::Current().Backend().Play(id, Name(), *clip_, loop_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!CanSound() || !clip)
        return;
    const ChannelId id = Channel();
    AudioSystem::Current().Backend().PlayOneShot(id, Name(), *clip, ClampVolume(volumeScale));
}

// Opens a channel even when nothing has played yet, so the backend learns of the pause too; an
// inactive source records only the flag.
void AudioSource::Pause() {
    paused_ = true;
    if (CanSound())
        AudioSystem::Current().Backend().Pause(Channel());
}

void AudioSource::UnPause() {
    if (!paused_)
        return;
    paused_ = false;
    if (open_)
        AudioSystem::Current().Backend().Resume(channel_);
}

void AudioSource::Stop() {
    paused_ = false;
    if (open_)
        AudioSystem::Current().Backend().Stop(channel_);
}

bool AudioSource::IsPlaying() const {
    return open_ && !paused_ && AudioSystem::Current().Backend().IsPlaying(channel_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    CloseChannel();
}

}  // namespace engine
