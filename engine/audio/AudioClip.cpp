#include "engine/audio/AudioClip.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetRoot.h"

namespace engine {

namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Mono and stereo only: the mixer pans nothing, and more channels would need a downmix.
constexpr int kMaxChannels = 2;

struct ClipCache {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::int64_t frames,
                     std::vector<std::int16_t> samples, std::filesystem::path streamFile)
    : name_(std::move(name)),
      id_(NextClipId()),
      frequency_(frequency),
      channels_(channels),
      frames_(frames),
      samples_(std::move(samples)),
      streamFile_(std::move(streamFile)) {}

AudioClipPtr AudioClip::FromSamples(std::string name, int frequency, int channels,
                                    std::vector<std::int16_t> samples) {
    if (frequency <= 0 || channels <= 0 || channels > kMaxChannels)
        return Silent(std::move(name));
    const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
    samples.resize(static_cast<std::size_t>(frames * channels));
    return std::make_shared<const AudioClip>(std::move(name), frequency, channels, frames,
                                             std::move(samples), std::filesystem::path{});
}

AudioClipPtr AudioClip::Streamed(std::string name, std::filesystem::path file, int frequency,
                                 int channels, std::int64_t frames) {
    return std::make_shared<const AudioClip>(std::move(name), frequency, channels, frames,
                                             std::vector<std::int16_t>{}, std::move(file));
}

AudioClipPtr AudioClip::Silent(std::string name) {
    return std::make_shared<const AudioClip>(std::move(name), 44100, 1, 0,
                                             std::vector<std::int16_t>{}, std::filesystem::path{});
}

double AudioClip::Length() const {
    return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0;
}

std::filesystem::path AudioClips::FileFor(std::string_view name) {
    const std::string base = "audio/" + std::string(name);
    std::filesystem::path first;
    for (const char* extension : {".wav", ".ogg", ".flac"}) {
        auto path = AssetPath(base + extension);
        if (first.empty())
            first = path;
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
        if (info.Seconds() > AudioClip::kStreamAfterSeconds)
            return AudioClip::Streamed(std::move(name), file, info.frequency, info.channels,
                                       info.frames);
        std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
        const std::int64_t read = reader.Read(samples);
        samples.resize(static_cast<std::size_t>(read * info.channels));
        return AudioClip::FromSamples(std::move(name), info.frequency, info.channels,
                                      std::move(samples));
    } catch (const SoundFileError& e) {
        Log::Warning(std::string("Sound clip could not be read, it plays as silence: ") + e.what());
        return AudioClip::Silent(std::move(name));
    }
}

AudioClipPtr AudioClips::Load(std::string_view name) {
    ClipCache& cache = Cache();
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
    cache.clips.clear();
}

}  // namespace engine
