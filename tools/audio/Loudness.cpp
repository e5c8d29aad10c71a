/*
 * Measures how loud interleaved samples sound and scales them to a target. Samples pass through
 * two filters and are squared, summed over channels and averaged in overlapping 400 ms blocks; the
 * integrated measure gates those blocks, the momentary one takes the largest. Normalise turns the
 * chosen measure and the sample peak into one gain, and can alternate that with LimitPeaks. No
 * state outlives a call. The channel count must not be zero, since it divides the sample count.
 */
#include "tools/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools::sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A second-order section whose coefficients are already divided by a0. It remembers two inputs and
// two outputs, so one instance must see one channel's samples in order.
struct Filter {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages, designed for any sample rate from the standard's analogue
// prototypes (a high shelf near 1.7 kHz, then a high pass near 38 Hz).
Filter Shelf(int rate) {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    // The tangent pre-warps the corner for the bilinear transform, so it lands on f0 at any rate
    // whose half lies above f0.
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Filter HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator sums to zero (1 - 2 + 1), so a constant offset in the samples adds nothing
    // lasting to the loudness.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// K-weighted squares, summed over channels, per frame.
std::vector<double> WeightedPower(const std::vector<float>& interleaved, int channels, int rate) {
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Fresh filters for each channel; shared ones would carry one channel's history into the
        // next.
        Filter shelf = Shelf(rate);
        Filter high = HighPass(rate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double x =
                interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const double y = high.Process(shelf.Process(x));
            power[i] += y * y;
        }
    }
    return power;
}

double ToLufs(double meanSquare) {
    if (meanSquare <= 0.0)
        return -std::numeric_limits<double>::infinity();
    return -0.691 + 10.0 * std::log10(meanSquare);
}

// Mean power of 400 ms blocks every `hop` frames; a short clip gives one padded block.
std::vector<double> Blocks(const std::vector<double>& power, int rate, std::size_t hop) {
    const auto window = static_cast<std::size_t>(0.4 * rate);
    std::vector<double> blocks;
    // prefix[i] holds the sum of the first i powers, so a window costs one subtraction however
    // much the windows overlap.
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (std::size_t i = 0; i < power.size(); ++i)
        prefix[i + 1] = prefix[i] + power[i];
    // Dividing by the full window counts the lacking frames as silence: 100 ms of steady power p
    // gives p / 4. Empty input gives one block of zero, so the result is never empty.
    if (power.size() <= window) {
        blocks.push_back(prefix.back() / static_cast<double>(window));
        return blocks;
    }
    // The hop must be at least one frame, or the loop would not advance.
    for (std::size_t start = 0; start + window <= power.size(); start += hop)
        blocks.push_back((prefix[start + window] - prefix[start]) / static_cast<double>(window));
    return blocks;
}

}  // namespace

double IntegratedLoudness(const std::vector<float>& interleaved, int channels, int rate) {
    const auto blocks = Blocks(WeightedPower(interleaved, channels, rate), rate,
                               static_cast<std::size_t>(0.1 * rate));
    // Averages powers, not decibels. Zero means that no block passed the gate.
    auto gatedMean = [&blocks](double gateLufs) {
        double sum = 0.0;
        int count = 0;
        for (double b : blocks)
            if (ToLufs(b) > gateLufs) {
                sum += b;
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0)
        return -std::numeric_limits<double>::infinity();
    // With blocks at -20 and -40 LUFS the first mean is about -23, the gate falls at -33, and only
    // the -20 block counts. The loudest block is never below the mean, so this pass always keeps
    // one.
    return ToLufs(gatedMean(ToLufs(absolute) - 10.0));
}

double MaxMomentaryLoudness(const std::vector<float>& interleaved, int channels, int rate) {
    const auto blocks = Blocks(WeightedPower(interleaved, channels, rate), rate,
                               static_cast<std::size_t>(0.01 * rate));
    // Dereferencing is valid because Blocks returns at least one entry.
    return ToLufs(*std::max_element(blocks.begin(), blocks.end()));
}

double PeakDb(const std::vector<float>& interleaved) {
    float peak = 0.0f;
    for (float s : interleaved)
        peak = std::max(peak, std::abs(s));
    return peak > 0.0f ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

void LimitPeaks(std::vector<float>& interleaved, int channels, int rate, double ceilingDb) {
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / ch;
    const auto ceiling = static_cast<float>(std::pow(10.0, ceilingDb / 20.0));
    // One gain per frame, set by its loudest channel, keeps the balance between channels
    // unchanged.
    std::vector<float> gain(frames, 1.0f);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < ch; ++c) {
            const float a = std::abs(interleaved[i * ch + c]);
            if (a > ceiling)
                gain[i] = std::min(gain[i], ceiling / a);
        }
    // Reach each reduction a little ahead of its peak, along a straight ramp...
    const auto ahead = static_cast<std::size_t>(0.002 * rate);
    std::vector<float> ramped = gain;
    // Runs backwards because each frame's gain depends on the one after it; the minimum keeps a
    // frame's own deeper cut.
    for (std::size_t i = frames; i-- > 0;) {
        if (i + 1 < frames) {
            const float step = (1.0f - ramped[i + 1]) / static_cast<float>(ahead);
            ramped[i] = std::min(ramped[i], ramped[i + 1] + step);
        }
    }
    // ...and let go of it slowly afterwards.
    const auto release = static_cast<float>(1.0 - std::exp(-1.0 / (0.06 * rate)));
    float held = 1.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        // The held gain drops at once but recovers about 63% of the missing gain in 60 ms. It
        // never exceeds the ramped gain, so peaks stay under the ceiling.
        held = std::min(ramped[i], held + (1.0f - held) * release);
        for (std::size_t c = 0; c < ch; ++c)
            interleaved[i * ch + c] *= held;
    }
}

double Normalise(std::vector<float>& interleaved, int channels, int rate, LoudnessMeasure measure,
                 double targetLufs, double peakCeilingDb, bool limit) {
    if (limit) {
        double total = 0.0;
        // Limiting takes a little loudness away each time; three rounds settle it.
        for (int round = 0; round < 3; ++round) {
            // The 1000 dB ceiling takes the peak out of the decision, leaving loudness alone to
            // set the gain. Limiting comes last in each round, so the final samples respect the
            // ceiling. The total adds up these gains only, not the limiter's reductions.
            total += Normalise(interleaved, channels, rate, measure, targetLufs, 1000.0, false);
            LimitPeaks(interleaved, channels, rate, peakCeilingDb - 0.1);
        }
        return total;
    }
    const double loudness = measure == LoudnessMeasure::Integrated
                                ? IntegratedLoudness(interleaved, channels, rate)
                                : MaxMomentaryLoudness(interleaved, channels, rate);
    const double peak = PeakDb(interleaved);
    // Silence, or a clip wholly under the absolute gate, stays untouched; its gain would otherwise
    // be infinite.
    if (!std::isfinite(loudness) || !std::isfinite(peak))
        return 0.0;
    // At -24 LUFS with a -5 dB peak, a target of -16 asks for 8 dB but a ceiling of -1 allows 4,
    // so the clip ends at -20.
    const double gainDb = std::min(targetLufs - loudness, peakCeilingDb - peak);
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& s : interleaved)
        s *= gain;
    return gainDb;
}

}  // namespace tools::sound
