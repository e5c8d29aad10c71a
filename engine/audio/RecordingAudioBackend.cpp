/*
 * Keeps a small model of each channel and writes every call on it, except opening and closing,
 * into a ring of events. The setters and transport calls change the channel's state first and then
 * call Record, which copies that state into the event, so an event shows the values after the
 * call. Whether a main clip still plays is worked out from the unscaled clock, with no audio
 * running. The event queries return copies, which later recording does not touch.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

const char* ToString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play:
            return "Play";
        case AudioEvent::Kind::OneShot:
            return "OneShot";
        case AudioEvent::Kind::Pause:
            return "Pause";
        case AudioEvent::Kind::Resume:
            return "Resume";
        case AudioEvent::Kind::Stop:
            return "Stop";
        case AudioEvent::Kind::Volume:
            return "Volume";
        case AudioEvent::Kind::OutputGain:
            return "OutputGain";
        case AudioEvent::Kind::Pitch:
            return "Pitch";
        case AudioEvent::Kind::Loop:
            return "Loop";
        case AudioEvent::Kind::Mixer:
            return "Mixer";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// At least one slot is made even for a capacity of 0, since Record takes indexes modulo the ring's
// size.
RecordingAudioBackend::RecordingAudioBackend(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)) {
    // The whole ring now, with room for the names in every slot: recording allocates
    // nothing (a bigger ring than the default grows as it fills).
    const std::size_t made = std::min(capacity_, kDefaultCapacity);
    ring_.reserve(made);
    for (std::size_t i = 0; i < made; ++i)
        NewSlot();
}

// Growing the ring can move its slots, so a reference to an event is good only until the next
// Record.
AudioEvent& RecordingAudioBackend::NewSlot() {
    AudioEvent& slot = ring_.emplace_back();
    slot.channelName.reserve(kNameRoom);
    slot.clip.reserve(kNameRoom);
    return slot;
}

// Picks a slot in one of three ways: an unused one, a new one while the ring may still grow, or
// the oldest one. With capacity 3, the fourth event overwrites slot 0, head_ becomes 1 and the
// kept events read 1, 2, 0. The caller fills in what is particular to its kind through the
// returned reference.
AudioEvent& RecordingAudioBackend::Record(AudioEvent::Kind kind, ChannelId channel) {
    AudioEvent* slot = nullptr;
    if (count_ < ring_.size()) {
        // Slots are free only before the ring first fills or after Clear, and head_ is 0 in both
        // cases.
        slot = &ring_[(head_ + count_++) % ring_.size()];
    } else if (ring_.size() < capacity_) {
        // Still growing (a ring bigger than the default): its events lie in order from
        // slot 0, none dropped yet.
        slot = &NewSlot();
        ++count_;
    } else {
        slot = &ring_[head_];
        head_ = (head_ + 1) % ring_.size();
        ++dropped_;
    }
    // Written over field by field: the strings keep their memory.
    AudioEvent& event = *slot;
    // The slot may hold an older event of another kind, so every field is reset, including those
    // this kind does not use.
    event.channelName.clear();
    event.clip.clear();
    event.mixer.clear();
    event.parameter.clear();
    event.volume = event.volumeScale = event.pitch = event.outputGain = 1.0f;
    event.loop = false;
    event.decibels = 0.0f;
    event.kind = kind;
    event.frame = Time::FrameCount();
    event.channel = channel;
    // Mixer events belong to no channel; the 0 passed for them must not pick up the settings of a
    // real channel 0.
    if (kind == AudioEvent::Kind::Mixer)
        return event;
    if (auto it = channels_.find(channel); it != channels_.end()) {
        const Channel& state = it->second;
        event.channelName = state.name;
        event.volume = state.volume;
        event.pitch = state.pitch;
        event.outputGain = state.gain;
        event.loop = state.loop;
    }
    return event;
}

std::vector<AudioEvent> RecordingAudioBackend::Events() const {
    std::vector<AudioEvent> out;
    ForEachEvent([&out](const AudioEvent& e) { out.push_back(e); });
    return out;
}

std::vector<AudioEvent> RecordingAudioBackend::EventsOf(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    ForEachEvent([&](const AudioEvent& e) {
        if (e.kind == kind)
            out.push_back(e);
    });
    return out;
}

std::vector<AudioEvent> RecordingAudioBackend::Sounds() const {
    std::vector<AudioEvent> out;
    ForEachEvent([&out](const AudioEvent& e) {
        if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot)
            out.push_back(e);
    });
    return out;
}

// Forgets the events but keeps the slots and their string memory for reuse. The channels' state
// stays too, so later events still carry the current volume, pitch and so on.
void RecordingAudioBackend::Clear() {
    head_ = 0;
    count_ = 0;
    dropped_ = 0;
}

void RecordingAudioBackend::OpenChannel(ChannelId channel) {
    Channel& state = channels_[channel];
    // Reopening an id starts from the defaults. The reserve has to follow, because this assignment
    // replaces the name string.
    state = Channel{};
    // Room for its name now: the first sound on it then records without allocating.
    state.name.reserve(kNameRoom);
}

void RecordingAudioBackend::CloseChannel(ChannelId channel) {
    channels_.erase(channel);
}

void RecordingAudioBackend::SetVolume(ChannelId channel, float volume) {
    State(channel).volume = volume;
    Record(AudioEvent::Kind::Volume, channel);
}

void RecordingAudioBackend::SetOutputGain(ChannelId channel, float gain) {
    State(channel).gain = gain;
    Record(AudioEvent::Kind::OutputGain, channel);
}

void RecordingAudioBackend::SetPitch(ChannelId channel, float pitch) {
    State(channel).pitch = pitch;
    Record(AudioEvent::Kind::Pitch, channel);
}

void RecordingAudioBackend::SetLoop(ChannelId channel, bool loop) {
    State(channel).loop = loop;
    Record(AudioEvent::Kind::Loop, channel);
}

void RecordingAudioBackend::Play(ChannelId channel, std::string_view channelName,
                                 const AudioClip& clip, bool loop) {
    Channel& state = State(channel);
    state.name = channelName;
    state.loop = loop;
    state.playing = true;
    state.paused = false;
    // The end is fixed from the pitch at this moment: a 4 s clip started at time 10 with pitch 2
    // ends at 12.
    state.mainEnds = Time::UnscaledTime() + clip.Length() / state.pitch;
    Record(AudioEvent::Kind::Play, channel).clip = clip.Name();
}

// Leaves the main clip's state alone, so a one-shot does not make IsPlaying true.
void RecordingAudioBackend::PlayOneShot(ChannelId channel, std::string_view channelName,
                                        const AudioClip& clip, float volumeScale) {
    State(channel).name = channelName;
    AudioEvent& event = Record(AudioEvent::Kind::OneShot, channel);
    event.clip = clip.Name();
    event.volumeScale = volumeScale;
    // Record put in the channel's volume; a channel at 0.5 with a scale of 0.5 is written down as
    // 0.25.
    event.volume *= volumeScale;
}

void RecordingAudioBackend::Pause(ChannelId channel) {
    Channel& state = State(channel);
    // A second Pause must not move pausedAt, or Resume would count too short a break.
    if (!state.paused)
        state.pausedAt = Time::UnscaledTime();
    state.paused = true;
    Record(AudioEvent::Kind::Pause, channel);
}

void RecordingAudioBackend::Resume(ChannelId channel) {
    Channel& state = State(channel);
    // Pushes the end back by the length of the pause: a clip due to end at 12, paused at 11 and
    // resumed at 15, now ends at 16. Without a pause nothing moves.
    if (state.paused)
        state.mainEnds += Time::UnscaledTime() - state.pausedAt;
    state.paused = false;
    Record(AudioEvent::Kind::Resume, channel);
}

void RecordingAudioBackend::Stop(ChannelId channel) {
    Channel& state = State(channel);
    state.playing = false;
    state.paused = false;
    Record(AudioEvent::Kind::Stop, channel);
}

// An unknown or closed channel is not playing. The lookup uses find because operator[] would
// create the channel, and this method is const.
bool RecordingAudioBackend::IsPlaying(ChannelId channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end())
        return false;
    const Channel& state = it->second;
    return state.playing && !state.paused && (state.loop || Time::UnscaledTime() < state.mainEnds);
}

void RecordingAudioBackend::MixerValueChanged(std::string_view mixer, std::string_view parameter,
                                              float decibels) {
    AudioEvent& event = Record(AudioEvent::Kind::Mixer, 0);
    event.mixer = mixer;
    event.parameter = parameter;
    event.decibels = decibels;
}

// Nothing to advance: IsPlaying compares against the clock when it is asked.
void RecordingAudioBackend::Update(double /*unscaledSeconds*/) {}

}  // namespace engine
