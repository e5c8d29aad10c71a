/*
 * Plays a sound file through a source by cycling a few buffers. The constructor fills and queues
 * the first ones; after that Refill takes back the played ones, has Fill read the next block into
 * each and queues them again. Once the file gives no more, ended_ stays set and the queue drains.
 */
#include "engine/audio/OpenAlStream.h"

#include "engine/core/Log.h"

namespace engine::openal {

// The file is opened before any buffer is generated, so a throw from reader_ leaves no buffers
// behind.
Stream::Stream(const AudioClip& clip, ALuint source, bool loop)
    : reader_(clip.StreamFile()),
      source_(source),
      format_(reader_.Info().channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      loop_(loop),
      clipName_(clip.Name()),
      block_(static_cast<std::size_t>(kBufferFrames * reader_.Info().channels)) {
    alGenBuffers(kBufferCount, buffers_.data());
    alSourcei(source_, AL_BUFFER, 0);
    // A streamed source must not loop itself: the stream loops by rewinding the file.
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    for (ALuint buffer : buffers_) {
        if (!Fill(buffer))
            break;
        alSourceQueueBuffers(source_, 1, &buffer);
    }
}

Stream::~Stream() {
    // OpenAL refuses to delete a buffer that is still attached to a source, so the queue is let go
    // first.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteBuffers(kBufferCount, buffers_.data());
}

bool Stream::Fill(ALuint buffer) {
    if (ended_)
        return false;
    std::int64_t frames = 0;
    try {
        frames = reader_.Read(block_);
        // Rewinds just once per call: a file without frames ends the stream instead of looping
        // here forever.
        if (frames == 0 && loop_) {
            reader_.Rewind();
            frames = reader_.Read(block_);
        }
    } catch (const SoundFileError& e) {
        Log::Warning("Streaming of " + clipName_ + " stopped: " + e.what());
        frames = 0;
    }
    if (frames <= 0) {
        ended_ = true;
        return false;
    }
    // A full stereo block is 16384 * 2 * 2 = 65536 bytes; the last block of a file may be shorter.
    const auto bytes = static_cast<ALsizei>(frames * reader_.Info().channels *
                                            static_cast<std::int64_t>(sizeof(std::int16_t)));
    alBufferData(buffer, format_, block_.data(), bytes, reader_.Info().frequency);
    return true;
}

bool Stream::Refill(bool wanted) {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        // A buffer that gets no new data stays off the queue, but the destructor still deletes it.
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (Fill(buffer))
            alSourceQueueBuffers(source_, 1, &buffer);
    }
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0)
        return false;
    // A paused or not yet started source is not AL_STOPPED, so it is left as it is.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A long frame emptied the queue before we came back: carry on from what is queued.
    if (wanted && state == AL_STOPPED)
        alSourcePlay(source_);
    return true;
}

}  // namespace engine::openal
