/*
 * Reads and writes sound files through libsndfile. A SoundFileReader opens the file, checks its
 * header and then hands out whole frames from a moving position; ReadSoundFile uses one to load
 * everything in a single read. WriteSoundFile writes to a temporary neighbour and renames it only
 * after a complete write and close. Failures go through Fail, which throws with the file's path in
 * the message.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <system_error>

namespace engine {

// Closes the file even when the reader's constructor throws after opening it, since handle_ is
// already built by then.
struct SoundFileReader::Handle {
    SNDFILE* file = nullptr;
    ~Handle() {
        if (file)
            sf_close(file);
    }
};

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw SoundFileError(file.string() + ": " + what);
}

}  // namespace

SoundFileReader::SoundFileReader(const std::filesystem::path& file)
    : path_(file), handle_(std::make_unique<Handle>()) {
    SF_INFO info{};
    handle_->file = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle_->file)
        Fail(file, sf_strerror(nullptr));
    // Read divides by the channel count, so zero must not get past this point.
    if (info.channels <= 0 || info.samplerate <= 0)
        Fail(file, "has no channels or no sample rate");
    info_ = {info.samplerate, info.channels, static_cast<std::int64_t>(info.frames)};
}

// Defined here because unique_ptr needs the complete Handle to delete it.
SoundFileReader::~SoundFileReader() = default;

std::int64_t SoundFileReader::Read(std::span<std::int16_t> out) {
    // Rounds down to whole frames: room for 7 stereo samples reads 3 frames and leaves the last
    // element untouched.
    const sf_count_t frames = static_cast<sf_count_t>(out.size()) / info_.channels;
    return sf_readf_short(handle_->file, out.data(), frames);
}

std::int64_t SoundFileReader::Read(std::span<float> out) {
    const sf_count_t frames = static_cast<sf_count_t>(out.size()) / info_.channels;
    return sf_readf_float(handle_->file, out.data(), frames);
}

void SoundFileReader::Rewind() {
    if (sf_seek(handle_->file, 0, SEEK_SET) < 0)
        Fail(path_, "cannot seek back to the start");
}

std::vector<float> ReadSoundFile(const std::filesystem::path& file, SoundFileInfo* info) {
    SoundFileReader reader(file);
    const SoundFileInfo& found = reader.Info();
    std::vector<float> samples(static_cast<std::size_t>(found.frames * found.channels));
    const std::int64_t read = reader.Read(samples);
    // The header's frame count is only what was asked for; the result and info->frames are cut to
    // what was really read.
    samples.resize(static_cast<std::size_t>(read * found.channels));
    if (info) {
        *info = found;
        info->frames = read;
    }
    return samples;
}

namespace {
int FormatCode(SoundFileFormat format) {
    switch (format) {
        case SoundFileFormat::Wav16:
            return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        case SoundFileFormat::Flac16:
            return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case SoundFileFormat::OggVorbis:
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}
}  // namespace

void WriteSoundFile(const std::filesystem::path& file, std::span<const float> interleaved,
                    int frequency, int channels, SoundFileFormat format) {
    if (channels <= 0 || frequency <= 0)
        Fail(file, "needs at least one channel and a sample rate");
    // The partial file sits in the same directory, so the rename stays within one file system:
    // "a.wav" is written as "a.wav.partial".
    std::filesystem::path partial = file;
    partial += ".partial";
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = channels;
    info.format = FormatCode(format);
    SNDFILE* out = sf_open(partial.c_str(), SFM_WRITE, &info);
    if (!out)
        Fail(file, sf_strerror(nullptr));
    // Clipping instead of wrapping: libsndfile would otherwise wrap samples past full scale.
    sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Samples left over after the last whole frame are not written.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const sf_count_t written = sf_writef_float(out, interleaved.data(), frames);
    // Closing flushes the remaining data and can fail too, so its result is checked before the
    // rename.
    const int closed = sf_close(out);
    std::error_code error;
    if (written != frames || closed != 0) {
        std::filesystem::remove(partial, error);
        Fail(file, "could not be written completely");
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        // The message is taken first because the remove below overwrites error.
        const std::string why = error.message();
        std::filesystem::remove(partial, error);
        Fail(file, "could not be put in place: " + why);
    }
}

}  // namespace engine
