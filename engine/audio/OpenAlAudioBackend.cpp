/*
 * Plays channels on a fixed pool of OpenAL sources, called voices here. A channel has at most one
 * main voice, restarted by Play, plus its one-shots; Start ties a free voice to a channel and
 * Release unties it. Channel state is kept apart from the voices, so it survives the loss of the
 * device: Update notices the loss, drops the OpenAL objects, retries at intervals and restarts
 * looping main clips. Update must also run regularly to feed streams and free finished voices.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/OpenAlStream.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A slot of the pool. The fields after busy describe the current sound and mean nothing while busy
// is false; stream is set only for a streamed clip, which Finished and Release rely on.
struct Voice {
    ALuint source = 0;
    bool busy = false;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    ChannelId owner = 0;
    std::uint64_t serial = 0;  // start order, for stealing the oldest
    float scale = 1.0f;
    std::unique_ptr<openal::Stream> stream;
};

struct ChannelState {
    bool open = false;
    float volume = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    int mainVoice = -1;
    // The main clip the game wants sounding; kept through a device loss so that looping
    // clips (music) start again when the device is back.
    AudioClipPtr mainClip;
};

}  // namespace

struct OpenAlAudioBackend::Impl {
    Options options;
    std::unique_ptr<openal::Device> device;
    std::vector<Voice> voices;
    std::vector<ChannelState> channels;
    std::unordered_map<std::uint64_t, ALuint> buffers;
    std::uint64_t nextSerial = 1;
    double nextAttempt = -1;  // set by the first Update after a failed open

    bool TryOpen();
    void Lose();
    void RestartLoops();

    // Growing the vector can move its elements, so a returned reference is good only until a call
    // with a new, higher id.
    ChannelState& Channel(ChannelId id) {
        if (id >= channels.size())
            channels.resize(id + 1);
        return channels[id];
    }
    // Only one-shots apply scale. Volume 0.5, gain 2 and scale 0.25 give 0.25; for a main clip,
    // volume 0.8 and gain 2 give 1.6, clamped to 1.
    float VoiceGain(const Voice& v) const {
        const ChannelState& c = channels[v.owner];
        return std::clamp(c.volume * c.gain * (v.oneShot ? v.scale : 1.0f), 0.0f, 1.0f);
    }
    bool Finished(const Voice& v) const;
    ALuint BufferFor(const AudioClip& clip);
    int AcquireVoice();
    void Release(int index);
    bool Start(int index, ChannelId owner, const AudioClip& clip, bool loop, bool oneShot,
               float scale);
    template <class F>
    void ForVoicesOf(ChannelId id, F&& f) {
        for (std::size_t i = 0; i < voices.size(); ++i)
            if (voices[i].busy && voices[i].owner == id)
                f(static_cast<int>(i), voices[i]);
    }
};

bool OpenAlAudioBackend::Impl::TryOpen() {
    device = openal::Device::Open(options.deviceName);
    if (!device)
        return false;
    voices.clear();
    voices.resize(0);
    for (ALuint source : device->MakeSources(std::max(1, options.voiceBudget))) {
        Voice& v = voices.emplace_back();
        v.source = source;
    }
    buffers.reserve(64);
    return true;
}

// The order matters: voices are released so that sources let go of their buffers, sources go
// before buffers because OpenAL will not delete a buffer still attached, and the device goes last
// because the deletions need its context. Release leaves mainClip alone, which is what
// RestartLoops later works from.
void OpenAlAudioBackend::Impl::Lose() {
    for (std::size_t i = 0; i < voices.size(); ++i)
        Release(static_cast<int>(i));
    for (Voice& v : voices)
        alDeleteSources(1, &v.source);
    voices.clear();
    for (auto& [id, buffer] : buffers)
        alDeleteBuffers(1, &buffer);
    buffers.clear();
    device.reset();
}

// AcquireVoice does not steal looping main voices, so earlier restarts are kept: with two voices
// and three looping channels, the third gets -1 and stays silent.
void OpenAlAudioBackend::Impl::RestartLoops() {
    for (std::size_t id = 0; id < channels.size(); ++id) {
        ChannelState& c = channels[id];
        if (!c.open || !c.mainClip || !c.loop)
            continue;
        const int index = AcquireVoice();
        if (index < 0 || !Start(index, static_cast<ChannelId>(id), *c.mainClip, true, false, 1))
            continue;
        c.mainVoice = index;
        // Start plays at once, so a channel paused before the loss has to be paused again.
        if (c.paused) {
            alSourcePause(voices[static_cast<std::size_t>(index)].source);
            voices[static_cast<std::size_t>(index)].paused = true;
        }
    }
}

// A stopped source does not prove a stream over, as its queue may merely have run dry; Update asks
// Refill instead. state starts as AL_STOPPED, so a failed query counts as finished.
bool OpenAlAudioBackend::Impl::Finished(const Voice& v) const {
    if (!v.busy || v.paused || v.stream)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

ALuint OpenAlAudioBackend::Impl::BufferFor(const AudioClip& clip) {
    if (auto it = buffers.find(clip.Id()); it != buffers.end())
        return it->second;
    ALuint buffer = 0;
    // Clears any earlier error so that the check below judges only this upload.
    alGetError();
    alGenBuffers(1, &buffer);
    const auto samples = clip.Samples();
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 samples.data(), static_cast<ALsizei>(samples.size_bytes()), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("Sound clip " + clip.Name() + " could not be given to the sound device");
        buffer = 0;
    }
    // The device has its own copy now (or refused it for good): ours is not needed.
    clip.ReleaseSamples();
    // A refused clip is remembered too, so it warns once.
    buffers.emplace(clip.Id(), buffer);
    return buffer;
}

// Prefers a free or finished voice, then the oldest one-shot, then the oldest main voice that does
// not loop; -1 means there are no voices or all hold looping main clips. With one-shots of serial
// 5 and 9 and a main clip of serial 2, one-shot 5 is taken although the main clip is older.
int OpenAlAudioBackend::Impl::AcquireVoice() {
    int oldestOneShot = -1;
    int oldestMain = -1;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        Voice& v = voices[i];
        if (!v.busy)
            return static_cast<int>(i);
        if (Finished(v)) {
            Release(static_cast<int>(i));
            return static_cast<int>(i);
        }
        int& oldest = v.oneShot ? oldestOneShot : oldestMain;
        if (!v.oneShot && v.loop)
            continue;
        if (oldest < 0 || v.serial < voices[static_cast<std::size_t>(oldest)].serial)
            oldest = static_cast<int>(i);
    }
    const int stolen = oldestOneShot >= 0 ? oldestOneShot : oldestMain;
    if (stolen >= 0)
        Release(stolen);
    return stolen;
}

// Does nothing for a voice already free. mainVoice is cleared only if it names this voice, so a
// one-shot ending leaves the main clip's link intact.
void OpenAlAudioBackend::Impl::Release(int index) {
    Voice& v = voices[static_cast<std::size_t>(index)];
    if (!v.busy)
        return;
    if (v.stream)
        v.stream.reset();
    else {
        // OpenAL refuses to change the buffer of a playing source, so it is stopped first.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    if (v.owner < channels.size() && channels[v.owner].mainVoice == index)
        channels[v.owner].mainVoice = -1;
    v.busy = false;
    v.paused = false;
}

// Expects a free voice and an existing owner channel. Both failure returns come before busy is
// set, so the voice stays in the pool.
bool OpenAlAudioBackend::Impl::Start(int index, ChannelId owner, const AudioClip& clip, bool loop,
                                     bool oneShot, float scale) {
    Voice& v = voices[static_cast<std::size_t>(index)];
    if (clip.IsStreamed()) {
        try {
            v.stream = std::make_unique<openal::Stream>(clip, v.source, loop);
        } catch (const SoundFileError& e) {
            Log::Warning(std::string("Sound clip could not be streamed: ") + e.what());
            return false;
        }
    } else {
        const ALuint buffer = BufferFor(clip);
        if (buffer == 0)
            return false;
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    v.busy = true;
    v.oneShot = oneShot;
    v.loop = loop;
    v.paused = false;
    v.owner = owner;
    v.serial = nextSerial++;
    v.scale = scale;
    alSourcef(v.source, AL_PITCH, channels[owner].pitch);
    // VoiceGain reads owner, oneShot and scale, so this has to follow their assignment.
    alSourcef(v.source, AL_GAIN, VoiceGain(v));
    alSourcePlay(v.source);
    return true;
}

OpenAlAudioBackend::OpenAlAudioBackend() : OpenAlAudioBackend(Options{}) {}

// A failed open is no error here; the first Update schedules the next try, as the constructor has
// no time to count from.
OpenAlAudioBackend::OpenAlAudioBackend(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->channels.reserve(64);
    impl_->TryOpen();
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    if (impl_->device)
        impl_->Lose();
}

int OpenAlAudioBackend::VoiceCount() const {
    return static_cast<int>(impl_->voices.size());
}

int OpenAlAudioBackend::BusyVoiceCount() const {
    return static_cast<int>(
        std::count_if(impl_->voices.begin(), impl_->voices.end(),
                      [this](const Voice& v) { return v.busy && !impl_->Finished(v); }));
}

std::string OpenAlAudioBackend::DeviceName() const {
    return impl_->device ? impl_->device->Name() : std::string();
}

bool OpenAlAudioBackend::HasDevice() const {
    return impl_->device != nullptr;
}

void OpenAlAudioBackend::OpenChannel(ChannelId channel) {
    impl_->Channel(channel) = ChannelState{};
    impl_->channels[channel].open = true;
}

void OpenAlAudioBackend::CloseChannel(ChannelId channel) {
    Stop(channel);
    impl_->Channel(channel) = ChannelState{};
}

void OpenAlAudioBackend::SetVolume(ChannelId channel, float volume) {
    impl_->Channel(channel).volume = volume;
    impl_->ForVoicesOf(
        channel, [this](int, Voice& v) { alSourcef(v.source, AL_GAIN, impl_->VoiceGain(v)); });
}

void OpenAlAudioBackend::SetOutputGain(ChannelId channel, float gain) {
    impl_->Channel(channel).gain = gain;
    impl_->ForVoicesOf(
        channel, [this](int, Voice& v) { alSourcef(v.source, AL_GAIN, impl_->VoiceGain(v)); });
}

void OpenAlAudioBackend::SetPitch(ChannelId channel, float pitch) {
    impl_->Channel(channel).pitch = pitch;
    impl_->ForVoicesOf(channel, [pitch](int, Voice& v) { alSourcef(v.source, AL_PITCH, pitch); });
}

void OpenAlAudioBackend::SetLoop(ChannelId channel, bool loop) {
    ChannelState& c = impl_->Channel(channel);
    c.loop = loop;
    if (c.mainVoice < 0)
        return;
    Voice& v = impl_->voices[static_cast<std::size_t>(c.mainVoice)];
    v.loop = loop;
    if (v.stream)
        v.stream->SetLoop(loop);
    else
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// The old main voice is released first, so its slot is free again and no other sound need be
// stolen for it. mainClip is recorded before the device check, so a looping clip played without a
// device starts once one opens.
void OpenAlAudioBackend::Play(ChannelId channel, std::string_view /*channelName*/,
                              const AudioClip& clip, bool loop) {
    ChannelState& c = impl_->Channel(channel);
    if (c.mainVoice >= 0)
        impl_->Release(c.mainVoice);
    c.loop = loop;
    c.paused = false;
    c.mainClip = clip.IsSilent() ? nullptr : clip.weak_from_this().lock();
    if (!impl_->device || clip.IsSilent())
        return;
    const int index = impl_->AcquireVoice();
    if (index >= 0 && impl_->Start(index, channel, clip, loop, false, 1.0f))
        c.mainVoice = index;
}

void OpenAlAudioBackend::PlayOneShot(ChannelId channel, std::string_view /*channelName*/,
                                     const AudioClip& clip, float volumeScale) {
    impl_->Channel(channel);
    if (!impl_->device || clip.IsSilent())
        return;
    const int index = impl_->AcquireVoice();
    if (index >= 0)
        impl_->Start(index, channel, clip, false, true, volumeScale);
}

void OpenAlAudioBackend::Pause(ChannelId channel) {
    impl_->Channel(channel).paused = true;
    impl_->ForVoicesOf(channel, [](int, Voice& v) {
        alSourcePause(v.source);
        v.paused = true;
    });
}

void OpenAlAudioBackend::Resume(ChannelId channel) {
    impl_->Channel(channel).paused = false;
    impl_->ForVoicesOf(channel, [](int, Voice& v) {
        // alSourcePlay on a source already playing would restart it from the beginning.
        if (!v.paused)
            return;
        alSourcePlay(v.source);
        v.paused = false;
    });
}

void OpenAlAudioBackend::Stop(ChannelId channel) {
    ChannelState& c = impl_->Channel(channel);
    c.paused = false;
    // Without this, RestartLoops would bring a stopped loop back after a device loss.
    c.mainClip = nullptr;
    impl_->ForVoicesOf(channel, [this](int index, Voice&) { impl_->Release(index); });
}

bool OpenAlAudioBackend::IsPlaying(ChannelId channel) const {
    if (channel >= impl_->channels.size())
        return false;
    const ChannelState& c = impl_->channels[channel];
    if (c.mainVoice < 0)
        return false;
    const Voice& v = impl_->voices[static_cast<std::size_t>(c.mainVoice)];
    return !v.paused && !impl_->Finished(v);
}

// Nothing to do: the resulting gain of each affected channel arrives through SetOutputGain.
void OpenAlAudioBackend::MixerValueChanged(std::string_view, std::string_view, float) {}

// With retrySeconds at 2, a loss seen at 10.0 sets the next attempt for 12.0; if that one fails at
// 12.0, the next is due at 14.0.
void OpenAlAudioBackend::Update(double unscaledSeconds) {
    Impl& d = *impl_;
    if (d.device && !d.device->IsConnected()) {
        d.Lose();
        d.nextAttempt = unscaledSeconds + d.options.retrySeconds;
    }
    if (!d.device) {
        if (d.nextAttempt < 0)
            d.nextAttempt = unscaledSeconds + d.options.retrySeconds;
        if (unscaledSeconds < d.nextAttempt)
            return;
        if (!d.TryOpen()) {
            d.nextAttempt = unscaledSeconds + d.options.retrySeconds;
            return;
        }
        d.RestartLoops();
    }
    for (std::size_t i = 0; i < d.voices.size(); ++i) {
        Voice& v = d.voices[i];
        if (!v.busy)
            continue;
        const bool over = v.stream ? !v.stream->Refill(!v.paused) : d.Finished(v);
        if (!over)
            continue;
        // This must precede Release, which resets mainVoice and would make the comparison fail.
        // Forgetting the clip keeps a sound that has ended from restarting after a later loss.
        if (v.owner < d.channels.size() && d.channels[v.owner].mainVoice == static_cast<int>(i))
            d.channels[v.owner].mainClip = nullptr;
        d.Release(static_cast<int>(i));
    }
}

}  // namespace engine
