#pragma once
// Loudness as ITU-R BS.1770 measures it (K-weighting, 400 ms blocks), and the
// normalisation our sound tool applies: music to an integrated loudness, effects to
// their loudest moment, both under a peak ceiling so nothing clips.

#include <vector>

namespace tools::sound {

inline constexpr double kMusicLufs = -16.0;
inline constexpr double kEffectLufs = -14.0;
inline constexpr double kPeakCeilingDb = -1.0;

// Gated integrated loudness in LUFS (absolute gate -70, relative gate -10) of
// interleaved samples; -inf for silence.
double IntegratedLoudness(const std::vector<float>& interleaved, int channels, int rate);
// The loudest 400 ms window (hop 10 ms; a clip shorter than a window is measured as one
// window padded with silence), in LUFS.
double MaxMomentaryLoudness(const std::vector<float>& interleaved, int channels, int rate);
// Sample peak in dBFS.
double PeakDb(const std::vector<float>& interleaved);

// A look-ahead limiter: peaks above `ceilingDb` are turned down smoothly (2 ms ahead,
// 60 ms back up), everything else is left alone.
void LimitPeaks(std::vector<float>& interleaved, int channels, int rate, double ceilingDb);

enum class LoudnessMeasure { Integrated, MaxMomentary };
// Scales the samples toward `targetLufs`, but no further than puts the peak at
// `peakCeilingDb`. With `limit`, peaks that stand in the way are limited instead, so the
// target is met. Returns the gain applied, in dB.
double Normalise(std::vector<float>& interleaved, int channels, int rate, LoudnessMeasure measure,
                 double targetLufs, double peakCeilingDb = kPeakCeilingDb, bool limit = false);

}  // namespace tools::sound
