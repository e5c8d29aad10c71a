#pragma once
// A sound asset. Clips are found by name under the asset roots ("audio/<name>.wav",
// then .ogg, then .flac; hand-made assets before generated ones), decoded once and kept
// for the rest of the run. Short clips are held decoded as 16-bit samples; a clip longer
// than kStreamAfterSeconds keeps only its file and is streamed while it plays.
//
// A missing or undecodable file gives one warning naming the file, and a clip of that
// name that plays as silence, so the game goes on. Clips are immutable and shared: hold
// an AudioClipPtr; the game passes `const AudioClip*` where "no clip" is a valid answer.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip : public std::enable_shared_from_this<AudioClip> {
  public:
    static constexpr double kStreamAfterSeconds = 30.0;

    // A decoded clip from samples (tools and tests build these directly).
    static AudioClipPtr FromSamples(std::string name, int frequency, int channels,
                                    std::vector<std::int16_t> samples);
    // A clip whose samples stay in `file` and are read while it plays.
    static AudioClipPtr Streamed(std::string name, std::filesystem::path file, int frequency,
                                 int channels, std::int64_t frames);
    // A clip with no samples: it plays as silence.
    static AudioClipPtr Silent(std::string name);

    const std::string& Name() const { return name_; }
    // Unique for the run; backends key their buffers on it.
    std::uint64_t Id() const { return id_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    std::int64_t Frames() const { return frames_; }
    double Length() const;
    bool IsStreamed() const { return !streamFile_.empty(); }
    bool IsSilent() const { return frames_ == 0; }
    const std::filesystem::path& StreamFile() const { return streamFile_; }
    // Interleaved samples; empty for streamed and silent clips.
    std::span<const std::int16_t> Samples() const { return samples_; }

    AudioClip(std::string name, int frequency, int channels, std::int64_t frames,
              std::vector<std::int16_t> samples, std::filesystem::path streamFile);

  private:
    std::string name_;
    std::uint64_t id_;
    int frequency_;
    int channels_;
    std::int64_t frames_;
    std::vector<std::int16_t> samples_;
    std::filesystem::path streamFile_;
};

class AudioClips {
  public:
    // The clip of that name, loaded on first use and kept. Never null.
    static AudioClipPtr Load(std::string_view name);
    // Reads one file (uncached). Bad files give a warning and a silent clip.
    static AudioClipPtr LoadFile(const std::filesystem::path& file, std::string name);
    // The file Load would read for `name`.
    static std::filesystem::path FileFor(std::string_view name);
    // Forgets every cached clip; clips handed out stay valid.
    static void ClearCache();
};

}  // namespace engine
