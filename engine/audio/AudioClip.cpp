/*
 * Finds sound files by name, picks how each clip is kept, and decodes held clips on demand.
 * LoadFile turns a header into a silent, held or streamed clip, and Load puts a locked cache in
 * front of it. Samples and ReleaseSamples then fill and empty samples_ behind a const interface.
 * For a held clip, file_ tells whether the samples can be fetched again: once it is empty, what is
 * in memory is all there is.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetRoot.h"

namespace engine {

namespace {

// Atomic because clips are also built outside the cache's lock, by LoadFile and the factory
// methods.
std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Mono and stereo only: the mixer pans nothing, and more channels would need a downmix.
constexpr int kMaxChannels = 2;

struct ClipCache {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a string for each lookup.
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::int64_t frames,
                     std::vector<std::int16_t> samples, std::filesystem::path file, Storage storage)
    : name_(std::move(name)),
      id_(NextClipId()),
      frequency_(frequency),
      channels_(channels),
      frames_(frames),
      samples_(std::move(samples)),
      file_(std::move(file)),
      streamed_(storage == Storage::Streamed) {}

AudioClipPtr AudioClip::FromSamples(std::string name, int frequency, int channels,
                                    std::vector<std::int16_t> samples) {
    // Also keeps a channel count of zero away from the division below.
    if (frequency <= 0 || channels <= 0 || channels > kMaxChannels)
        return Silent(std::move(name));
    // The division drops an incomplete last frame: 7 stereo samples make 3 frames, and the resize
    // keeps 6 samples, so the size stays frames times channels.
    const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
    samples.resize(static_cast<std::size_t>(frames * channels));
    return std::make_shared<const AudioClip>(std::move(name), frequency, channels, frames,
                                             std::move(samples), std::filesystem::path{},
                                             Storage::Held);
}

AudioClipPtr AudioClip::Streamed(std::string name, std::filesystem::path file, int frequency,
                                 int channels, std::int64_t frames) {
    return std::make_shared<const AudioClip>(std::move(name), frequency, channels, frames,
                                             std::vector<std::int16_t>{}, std::move(file),
                                             Storage::Streamed);
}

AudioClipPtr AudioClip::Held(std::string name, std::filesystem::path file, int frequency,
                             int channels, std::int64_t frames) {
    return std::make_shared<const AudioClip>(std::move(name), frequency, channels, frames,
                                             std::vector<std::int16_t>{}, std::move(file),
                                             Storage::Held);
}

AudioClipPtr AudioClip::Silent(std::string name) {
    // The rate and channel count merely keep the format valid; the zero frames are what make the
    // clip silent.
    return std::make_shared<const AudioClip>(std::move(name), 44100, 1, 0,
                                             std::vector<std::int16_t>{}, std::filesystem::path{},
                                             Storage::Held);
}

const std::filesystem::path& AudioClip::StreamFile() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::filesystem::path none;
    return streamed_ ? file_ : none;
}

std::span<const std::int16_t> AudioClip::Samples() const {
    // Nothing to decode: the clip is streamed, already decoded, made in memory, or has no frames.
    if (streamed_ || !samples_.empty() || file_.empty() || frames_ == 0)
        return samples_;
    const auto count = static_cast<std::size_t>(frames_ * channels_);
    try {
        SoundFileReader reader(file_);
        const SoundFileInfo& info = reader.Info();
        // The clip's rate and channel count were fixed when the header was read, so a file
        // replaced since by one of another format would play wrongly. Throwing sends it down the
        // same path as a failed decode.
        if (info.frequency != frequency_ || info.channels != channels_)
            throw SoundFileError(file_.string() + " is now " + std::to_string(info.channels) +
                                 " channel(s) at " + std::to_string(info.frequency) +
                                 " Hz, not as when it was first read");
        samples_.resize(count);
        // A file that has grown shorter since its header was read ends in silence.
        const std::int64_t read = reader.Read(samples_);
        // Read counts frames, not samples: a stereo clip of 1000 frames that yields 900 is filled
        // from sample 1800 to 2000.
        std::fill(samples_.begin() + static_cast<std::ptrdiff_t>(read * channels_), samples_.end(),
                  std::int16_t{0});
    } catch (const SoundFileError& e) {
        // From now on it is silence of its length, held like samples made in memory.
        Log::Warning("Sound clip " + name_ +
                     " could not be decoded, it plays as silence: " + e.what());
        // Assigned rather than resized, to wipe what a decode that broke off may have written.
        // Clearing the file then stops further attempts and makes ReleaseSamples keep this
        // silence.
        samples_.assign(count, 0);
        file_.clear();
    }
    return samples_;
}

void AudioClip::ReleaseSamples() const {
    // Swapping with an empty vector gives the memory back, which clear() need not do. A span taken
    // from Samples earlier is invalid after this.
    if (!streamed_ && !file_.empty())
        std::vector<std::int16_t>().swap(samples_);
}

double AudioClip::Length() const {
    return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0;
}

std::filesystem::path AudioClips::FileFor(std::string_view name) {
    const std::string base = "audio/" + std::string(name);
    std::filesystem::path first;
    for (const char* extension : {".wav", ".ogg", ".flac"}) {
        auto path = AssetPath(base + extension);
        // Remembers the .wav path, so that when no file exists the caller still gets a path to
        // name in its warning.
        if (first.empty())
            first = path;
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return first;
}

AudioClipPtr AudioClips::LoadFile(const std::filesystem::path& file, std::string name) {
    try {
        SoundFileReader reader(file);
        const SoundFileInfo info = reader.Info();
        if (info.channels > kMaxChannels) {
            Log::Warning("Sound clip " + file.string() + " has " + std::to_string(info.channels) +
                         " channels (mono or stereo only); it plays as silence");
            return AudioClip::Silent(std::move(name));
        }
        // The test is strict, so a clip of exactly the limit is still held in memory.
        if (info.Seconds() > AudioClip::kStreamAfterSeconds)
            return AudioClip::Streamed(std::move(name), file, info.frequency, info.channels,
                                       info.frames);
        if (info.frequency <= 0 || info.channels <= 0 || info.frames <= 0)
            return AudioClip::Silent(std::move(name));
        return AudioClip::Held(std::move(name), file, info.frequency, info.channels, info.frames);
    } catch (const SoundFileError& e) {
        Log::Warning(std::string("Sound clip could not be read, it plays as silence: ") + e.what());
        return AudioClip::Silent(std::move(name));
    }
}

AudioClipPtr AudioClips::Load(std::string_view name) {
    ClipCache& cache = Cache();
    // Held while the header is read, so two threads asking for one name share one clip. A silent
    // clip from a bad file is cached too, which keeps its warning from repeating on each Load.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(name); it != cache.clips.end())
        return it->second;
    AudioClipPtr clip = LoadFile(FileFor(name), std::string(name));
    cache.clips.emplace(std::string(name), clip);
    return clip;
}

void AudioClips::ClearCache() {
    ClipCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    // Drops just the cache's share of each clip; the next Load of a name builds a new clip with a
    // new id.
    cache.clips.clear();
}

}  // namespace engine
