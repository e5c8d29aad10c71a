#pragma once
// Sound files on disk, through libsndfile (the only place that library is touched):
// WAV, OGG/Vorbis and FLAC are read and written. Samples are
// interleaved, channel by channel within a frame.
//
// Failures (missing file, unknown format, a write that cannot complete) throw
// SoundFileError naming the file and what went wrong.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class SoundFileError : public std::runtime_error {
  public:
    explicit SoundFileError(const std::string& message) : std::runtime_error(message) {}
};

struct SoundFileInfo {
    int frequency = 0;
    int channels = 0;
    std::int64_t frames = 0;
    double Seconds() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0; }
};

// An open sound file read a block at a time (streaming reads from one of these).
class SoundFileReader {
  public:
    explicit SoundFileReader(const std::filesystem::path& file);
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    const SoundFileInfo& Info() const { return info_; }
    const std::filesystem::path& Path() const { return path_; }
    // Reads up to out.size() / channels frames; returns the frames read (0 at the end).
    std::int64_t Read(std::span<std::int16_t> out);
    std::int64_t Read(std::span<float> out);
    // Back to the first frame.
    void Rewind();

  private:
    struct Handle;
    std::filesystem::path path_;
    SoundFileInfo info_;
    std::unique_ptr<Handle> handle_;
};

// The whole file as floats in [-1, 1].
std::vector<float> ReadSoundFile(const std::filesystem::path& file, SoundFileInfo* info = nullptr);

enum class SoundFileFormat { Wav16, Flac16, OggVorbis };

// Writes the samples, clipped to [-1, 1]. The file is written beside its final place and
// renamed over it, so a reader never sees half a file.
void WriteSoundFile(const std::filesystem::path& file, std::span<const float> interleaved,
                    int frequency, int channels, SoundFileFormat format);
inline void WriteWavFile(const std::filesystem::path& file, std::span<const float> interleaved,
                         int frequency, int channels) {
    WriteSoundFile(file, interleaved, frequency, channels, SoundFileFormat::Wav16);
}

}  // namespace engine
