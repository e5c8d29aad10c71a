/*
 * Keeps a table of channels whose index is the ChannelId and passes changes on to the one
 * installed backend. A slot with a null source is free and its id waits in freeIds_ for reuse, so
 * the table never shrinks. Each slot caches its group and last sent gain, which lets a new backend
 * be brought up to date and lets a mixer change skip channels it leaves as they were.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioFrameHook.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_)
        backend_ = std::make_unique<RecordingAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() {
    // Never destroyed: sources freed during static destruction may still reach it.
    static AudioSystem* current = new AudioSystem(nullptr);
    return *current;
}

// After the swap the local backend holds the old one, which is returned without its channels being
// closed. The device state is reset before WatchDevice runs, so the new backend gets its own first
// warning.
std::unique_ptr<AudioBackend> AudioSystem::InstallBackend(std::unique_ptr<AudioBackend> backend) {
    AudioSystem& system = Current();
    if (!backend)
        backend = std::make_unique<RecordingAudioBackend>();
    std::swap(system.backend_, backend);
    system.device_ = DeviceState::Unknown;
    system.warned_ = false;
    system.HandOverChannels();
    system.WatchDevice();
    EnsureAudioFrameHook();
    return backend;
}

void AudioSystem::HandOverChannels() {
    for (std::size_t id = 0; id < channels_.size(); ++id) {
        const Channel& channel = channels_[id];
        if (!channel.source)
            continue;
        const auto channelId = static_cast<ChannelId>(id);
        // Opening comes first because a backend may reset the channel's state on open, which would
        // wipe a gain or settings sent earlier.
        backend_->OpenChannel(channelId);
        backend_->SetOutputGain(channelId, channel.gain);
        channel.source->SendSettings(*backend_);
    }
}

ChannelId AudioSystem::OpenChannel(AudioSource& source) {
    ChannelId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
        channels_[id] = Channel{&source, {}, 1.0f};
    } else {
        id = static_cast<ChannelId>(channels_.size());
        channels_.push_back(Channel{&source, {}, 1.0f});
    }
    backend_->OpenChannel(id);
    EnsureAudioFrameHook();
    return id;
}

void AudioSystem::CloseChannel(ChannelId channel) {
    if (channel >= channels_.size() || !channels_[channel].source)
        return;
    backend_->CloseChannel(channel);
    channels_[channel] = Channel{};
    freeIds_.push_back(channel);
}

void AudioSystem::Route(ChannelId channel, const AudioMixerGroup& group) {
    if (channel >= channels_.size() || !channels_[channel].source)
        return;
    Channel& slot = channels_[channel];
    slot.group = group;
    slot.gain = group.Gain();
    backend_->SetOutputGain(channel, slot.gain);
}

// Gains are read from the mixer here, so it must have recomputed them before calling. A channel
// below a group at -80 dB keeps gain 0 whatever its own group does, so it compares equal and is
// not sent again.
void AudioSystem::MixerChanged(const AudioMixer& mixer, std::string_view parameter,
                               float decibels) {
    backend_->MixerValueChanged(mixer.Name(), parameter, decibels);
    for (std::size_t id = 0; id < channels_.size(); ++id) {
        Channel& slot = channels_[id];
        if (!slot.source || slot.group.Mixer() != &mixer)
            continue;
        const float gain = slot.group.Gain();
        if (gain == slot.gain)
            continue;
        slot.gain = gain;
        backend_->SetOutputGain(static_cast<ChannelId>(id), gain);
    }
}

void AudioSystem::Update() {
    backend_->Update(Time::UnscaledTime());
    WatchDevice();
}

// Logs only when the state changes. A device present from the start passes silently, and repeated
// frames without one return early.
void AudioSystem::WatchDevice() {
    const bool present = backend_->HasDevice();
    if (present) {
        if (device_ == DeviceState::Absent)
            Log::Message("Sound device found again; sound is back");
        device_ = DeviceState::Present;
        return;
    }
    if (device_ == DeviceState::Absent)
        return;
    // One warning per backend; a device that keeps coming and going is only noted.
    if (warned_)
        Log::Message("The sound device was lost again");
    else
        Log::Warning(device_ == DeviceState::Unknown
                         ? "No sound device: the game runs silently until one appears"
                         : "The sound device was lost: the game runs silently until it returns");
    warned_ = true;
    device_ = DeviceState::Absent;
}

std::size_t AudioSystem::OpenChannelCount() const {
    return channels_.size() - freeIds_.size();
}

namespace {
std::unique_ptr<AudioBackend> OrRecorder(std::unique_ptr<AudioBackend> backend) {
    return backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}
}  // namespace

ScopedAudioBackend::ScopedAudioBackend(std::unique_ptr<AudioBackend> backend)
    : ScopedAudioBackend(OrRecorder(std::move(backend)), 0) {}

// backend_ is declared before previous_ and so is initialised first; get() must run before the
// move empties the pointer. The unused int only tells this constructor from the public one.
ScopedAudioBackend::ScopedAudioBackend(std::unique_ptr<AudioBackend> backend, int)
    : backend_(backend.get()), previous_(AudioSystem::InstallBackend(std::move(backend))) {}

ScopedAudioBackend::~ScopedAudioBackend() {
    AudioSystem::InstallBackend(std::move(previous_));
}

}  // namespace engine
