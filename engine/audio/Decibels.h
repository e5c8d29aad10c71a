#pragma once
// Decibels and linear gains, and the ranges every channel and mixer value is kept in.
// A value outside its range is clamped; NaN reads as the default.

#include <algorithm>
#include <cmath>

namespace engine {

// The mixer's floor: this and anything quieter is silence, not a whisper.
inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

inline constexpr float kMinPitch = 0.01f;
inline constexpr float kMaxPitch = 3.0f;

inline float ClampOr(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

// Channel volumes and one-shot scales: [0, 1], NaN is 1.
inline float ClampVolume(float volume) {
    return ClampOr(volume, 0.0f, 1.0f, 1.0f);
}
// Playback speed: [kMinPitch, kMaxPitch], NaN is 1.
inline float ClampPitch(float pitch) {
    return ClampOr(pitch, kMinPitch, kMaxPitch, 1.0f);
}
// Mixer values: [kSilentDecibels, kMaxDecibels], NaN is 0 dB.
inline float ClampDecibels(float decibels) {
    return ClampOr(decibels, kSilentDecibels, kMaxDecibels, 0.0f);
}

inline float DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels))
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

inline float GainToDecibels(float gain) {
    if (!(gain > 0.0f))
        return kSilentDecibels;
    return std::max(kSilentDecibels, 20.0f * std::log10(gain));
}

}  // namespace engine
