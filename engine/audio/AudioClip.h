#pragma once
// A sound asset. Clips are found by name under the asset roots ("audio/<name>.wav",
// then .ogg, then .flac; hand-made assets before generated ones) and kept for the rest
// of the run. Loading reads only the file's header.
//
// Each sound is held once. A short clip (an effect, a jingle) is played from samples in
// memory: a clip read from a file decodes them as 16-bit samples the first time someone
// asks for them, and once the sound device has its own copy it lets ours go
// (ReleaseSamples); they are read again from the file if they are ever wanted again. A
// run that plays nothing (headless play) decodes nothing. A clip longer than
// kStreamAfterSeconds (the music, the looping jingle) keeps only its file and is
// streamed while it plays, so that no map's music stays in memory once it has played.
// A clip made from samples in memory (tools, tests) keeps them: there is no file to read
// them back from.
//
// A missing file or one whose header cannot be read gives one warning naming the file,
// and a clip of that name that plays as silence, so the game goes on. A file that fails
// later, when its samples are decoded, is warned about once, naming it, and plays as
// silence from then on. Clips are shared: hold an AudioClipPtr; the game passes
// `const AudioClip*` where "no clip" is a valid answer. What a clip holds (Samples,
// ReleaseSamples) is asked on the main thread only.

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
    // Longer than every effect and jingle (3 s at most), shorter than any clip that loops.
    static constexpr double kStreamAfterSeconds = 3.5;

    // A decoded clip from samples (tools and tests build these directly).
    static AudioClipPtr FromSamples(std::string name, int frequency, int channels,
                                    std::vector<std::int16_t> samples);
    // A clip whose samples stay in `file` and are read while it plays.
    static AudioClipPtr Streamed(std::string name, std::filesystem::path file, int frequency,
                                 int channels, std::int64_t frames);
    // A clip played from memory whose samples are decoded from `file` when first wanted.
    static AudioClipPtr Held(std::string name, std::filesystem::path file, int frequency,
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
    bool IsStreamed() const { return streamed_; }
    bool IsSilent() const { return frames_ == 0; }
    // The file a streamed clip is read from (empty for the others).
    const std::filesystem::path& StreamFile() const;
    // Interleaved samples, Frames() x Channels() of them; empty for streamed and silent
    // clips. Decodes a file's samples the first time after a release (see the top).
    std::span<const std::int16_t> Samples() const;
    // Lets go of samples the file can give again; those made in memory stay.
    void ReleaseSamples() const;
    // The samples are in memory now (for the checks of tests and benchmarks).
    bool HoldsSamples() const { return !samples_.empty(); }

    enum class Storage { Held, Streamed };
    AudioClip(std::string name, int frequency, int channels, std::int64_t frames,
              std::vector<std::int16_t> samples, std::filesystem::path file, Storage storage);

  private:
    std::string name_;
    std::uint64_t id_;
    int frequency_;
    int channels_;
    std::int64_t frames_;
    // A cache of the file's samples while it has one (held clips).
    mutable std::vector<std::int16_t> samples_;
    // Held: where the samples are read back from (empty when made in memory, or once the
    // file failed); streamed: the file played.
    mutable std::filesystem::path file_;
    bool streamed_;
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
