#pragma once
// Reading sound in tests: test tones, loudness per window and the dominant frequency
// of a stretch of samples.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::testing {

// A sine tone with 5 ms fades, as a decoded clip.
inline AudioClipPtr ToneClip(std::string name, double hz, double seconds, float amplitude = 0.5f,
                             int rate = 44100) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    const auto fade = static_cast<std::size_t>(0.005 * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double edge = 1.0;
        if (i < fade)
            edge = static_cast<double>(i) / fade;
        if (frames - i < fade)
            edge = static_cast<double>(frames - i) / fade;
        const double s = amplitude * edge * std::sin(2 * std::numbers::pi * hz * i / rate);
        samples[i] = static_cast<std::int16_t>(std::lround(s * 32767.0));
    }
    return AudioClip::FromSamples(std::move(name), rate, 1, std::move(samples));
}

inline std::vector<float> Mixdown(const std::vector<float>& interleaved, int channels) {
    std::vector<float> mono(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum +=
                interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        mono[i] = sum / static_cast<float>(channels);
    }
    return mono;
}

// RMS of samples [begin, end) in dBFS (-200 for silence).
inline double RmsDb(const std::vector<float>& mono, std::size_t begin, std::size_t end) {
    end = std::min(end, mono.size());
    if (begin >= end)
        return -200.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(mono[i]) * mono[i];
    const double rms = std::sqrt(sum / static_cast<double>(end - begin));
    return rms > 0 ? 20.0 * std::log10(rms) : -200.0;
}

// The power of one frequency over [begin, end) (Goertzel).
inline double PowerAt(const std::vector<float>& mono, int rate, std::size_t begin, std::size_t end,
                      double hz) {
    const double w = 2.0 * std::cos(2.0 * std::numbers::pi * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = begin; i < end && i < mono.size(); ++i) {
        const double s = mono[i] + w * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - w * s1 * s2;
}

// The strongest frequency between lowHz and highHz over [begin, end), to about 0.5 Hz.
inline double DominantFrequency(const std::vector<float>& mono, int rate, std::size_t begin,
                                std::size_t end, double lowHz, double highHz) {
    double best = lowHz, bestPower = -1.0;
    for (double hz = lowHz; hz <= highHz; hz += 2.0)
        if (double p = PowerAt(mono, rate, begin, end, hz); p > bestPower) {
            bestPower = p;
            best = hz;
        }
    const double coarse = best;
    for (double hz = coarse - 2.0; hz <= coarse + 2.0; hz += 0.25)
        if (double p = PowerAt(mono, rate, begin, end, hz); p > bestPower) {
            bestPower = p;
            best = hz;
        }
    return best;
}

// Stretches louder than `thresholdDb` in windows of `windowSeconds`: [start, end) in
// samples, merged when closer than a window.
struct Segment {
    std::size_t begin;
    std::size_t end;
};
inline std::vector<Segment> LoudSegments(const std::vector<float>& mono, int rate,
                                         double thresholdDb, double windowSeconds = 0.01) {
    const auto window = static_cast<std::size_t>(windowSeconds * rate);
    std::vector<Segment> out;
    for (std::size_t at = 0; at + window <= mono.size(); at += window) {
        if (RmsDb(mono, at, at + window) < thresholdDb)
            continue;
        if (!out.empty() && out.back().end + window >= at)
            out.back().end = at + window;
        else
            out.push_back({at, at + window});
    }
    return out;
}

}  // namespace engine::testing
