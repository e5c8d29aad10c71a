// ALSA prints its own errors to stderr when OpenAL Soft probes a machine without a sound
// card; a handler that drops them keeps that machine to our single warning.
#include <alsa/asoundlib.h>

namespace engine::openal {

namespace {
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietAlsaLog() {
    snd_lib_error_set_handler(DropAlsaMessage);
}

}  // namespace engine::openal
