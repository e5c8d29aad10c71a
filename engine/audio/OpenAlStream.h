#pragma once
// A clip read from its file while it plays, through a few queued OpenAL buffers, for
// OpenAlAudioBackend. The stream owns its buffers; the source is the voice's.

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"

namespace engine::openal {

class Stream {
  public:
    static constexpr int kBufferCount = 4;
    static constexpr int kBufferFrames = 16384;  // about 1.5 s queued at 44.1 kHz

    // Opens the clip's file and queues its first blocks on `source` (not yet playing).
    // Throws SoundFileError when the file cannot be read.
    Stream(const AudioClip& clip, ALuint source, bool loop);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void SetLoop(bool loop) { loop_ = loop; }
    // Tops the queue up; restarts the source after an underrun while `wanted`. Returns
    // false once everything has played (a stream that loops never ends).
    bool Refill(bool wanted);

  private:
    // Fills one buffer; false when the file has nothing more to give.
    bool Fill(ALuint buffer);

    SoundFileReader reader_;
    ALuint source_;
    ALenum format_;
    bool loop_;
    bool ended_ = false;
    std::string clipName_;
    std::array<ALuint, kBufferCount> buffers_{};
    std::vector<std::int16_t> block_;
};

}  // namespace engine::openal
