/*
 * Builds sounds by arithmetic on float buffers, with no stored samples. An instrument call adds
 * its note onto what the caller's mono buffer already holds, from a start time in seconds, so
 * notes overlap freely and nothing carries over from one call to the next. Envelopes, the noise
 * generator and the band-pass filter serve those instruments. Finished mono buffers are panned
 * into a stereo mix, which the reverb, edge fades and soft clipping then process in place. None of
 * these steps lengthens a buffer, so the caller must size it for the ringing it wants to keep.
 */
#include "tools/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tools::sound {

// Writes left, right, left, right; the left side sets the length, so the right must be at least as
// long.
std::vector<float> Stereo::Interleaved() const {
    std::vector<float> out(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

// Rounds to the nearest sample: 0.0005 s is 22.05 samples and gives 22. Negative times become 0,
// which keeps the unsigned cast valid.
std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * kRate + 0.5);
}

// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880. Fractional notes fall between
// the semitones.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float Noise::Next() {
    return Unit() * 2.0f - 1.0f;
}

float Noise::Unit() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits over 2^24 fit a float exactly, so the result can't round up to 1.0.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

// --- filters ---

namespace {
struct Rbj {
    double w0, cosw, alpha;
    Rbj(double hz, double q) {
        // The clamp holds the frequency between 10 Hz and 19845 Hz, short of half the sample rate,
        // where these formulas break down. q must not be zero.
        w0 = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
        cosw = std::cos(w0);
        alpha = std::sin(w0) / (2.0 * q);
    }
};
// Dividing through by a0 lets Process leave that coefficient out.
Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    return Biquad(b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0);
}
}  // namespace

Biquad Biquad::LowPass(double hz, double q) {
    Rbj r(hz, q);
    return Normalised((1 - r.cosw) / 2, 1 - r.cosw, (1 - r.cosw) / 2, 1 + r.alpha, -2 * r.cosw,
                      1 - r.alpha);
}

Biquad Biquad::HighPass(double hz, double q) {
    Rbj r(hz, q);
    return Normalised((1 + r.cosw) / 2, -(1 + r.cosw), (1 + r.cosw) / 2, 1 + r.alpha, -2 * r.cosw,
                      1 - r.alpha);
}

Biquad Biquad::BandPass(double hz, double q) {
    Rbj r(hz, q);
    return Normalised(r.alpha, 0, -r.alpha, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
}

Biquad Biquad::Peak(double hz, double q, double gainDb) {
    Rbj r(hz, q);
    // The root of the linear gain, because it is applied once above and once below the fraction:
    // at the centre the response is a * a. For 12 dB, a is about 2 and the peak about 4; for 0 dB
    // the signal passes unchanged.
    const double a = std::pow(10.0, gainDb / 40.0);
    return Normalised(1 + r.alpha * a, -2 * r.cosw, 1 - r.alpha * a, 1 + r.alpha / a, -2 * r.cosw,
                      1 - r.alpha / a);
}

float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move first, or x2_ would receive the new input.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void Biquad::Retune(const Biquad& shape) {
    b0_ = shape.b0_;
    b1_ = shape.b1_;
    b2_ = shape.b2_;
    a1_ = shape.a1_;
    a2_ = shape.a2_;
}

void Biquad::Filter(Mono& buffer) {
    for (float& s : buffer)
        s = Process(s);
}

// --- envelopes ---

float PercussiveEnvelope(double t, double attack, double decay) {
    if (t < 0)
        return 0.0f;
    // With a zero attack this branch is skipped, so there is no division by zero and the note
    // starts at full level.
    if (t < attack)
        return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float AdsrEnvelope(double t, double length, double attack, double decay, float sustain,
                   double release) {
    auto held = [&](double u) -> double {
        if (u < attack)
            return u / attack;
        if (u < attack + decay)
            return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < 0)
        return 0.0f;
    if (t < length)
        return static_cast<float>(held(t));
    // The release falls from the level reached at `length`, not from `sustain`, so a short note
    // doesn't jump. With attack 0.1 and length 0.05 it starts from 0.5.
    if (t < length + release)
        return static_cast<float>(held(length) * (1.0 - (t - length) / release));
    return 0.0f;
}

// --- instruments ---

namespace {

double PartialWeight(Wave wave, int k) {
    switch (wave) {
        case Wave::Sine:
            return k == 1 ? 1.0 : 0.0;
        case Wave::Saw:
            return 1.0 / k;
        case Wave::Square:
            return k % 2 == 1 ? 1.0 / k : 0.0;
        case Wave::Triangle:
            // Odd partials alternate in sign and fall with the square: 1, -1/9, 1/25 for k = 1, 3,
            // 5.
            return k % 2 == 1 ? ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (k * k) : 0.0;
    }
    return 0.0;
}

// Samples beyond the end are dropped, so instruments may run past the buffer without checking its
// length themselves.
void Accumulate(Mono& out, std::size_t at, float value) {
    if (at < out.size())
        out[at] += value;
}

}  // namespace

void AddTone(Mono& out, double start, double length, const Tone& tone) {
    const bool percussive = tone.sustain < 0;
    // After seven decay times the level is e^-7, under a thousandth, so a percussive note can stop
    // there; a shorter `length` cuts it sooner. An ADSR note instead runs on past `length` for its
    // release.
    const double span =
        percussive ? std::min(length, tone.attack + tone.decay * 7.0) : length + tone.release;
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(span);
    const int partials = tone.wave == Wave::Sine ? 1 : std::max(1, tone.harmonics);
    // Brightness 1 gives 0 and no extra fall. At 0.5 it is 6, so partial 3 fades by a further
    // e^(-12t), while the fundamental is never affected.
    const double fade = (1.0 - std::clamp(tone.brightness, 0.0, 1.0)) * 12.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float env = percussive ? PercussiveEnvelope(t, tone.attack, tone.decay)
                                     : AdsrEnvelope(t, length, tone.attack, tone.decay,
                                                    tone.sustain, tone.release);
        double hz = tone.hz;
        // The glide covers equal ratios in equal times: from 140 to 42 Hz, the halfway pitch is
        // about 77, not 91. It spans the whole sounding time, and tone.hz must not be zero.
        if (tone.endHz > 0)
            hz = tone.hz * std::pow(tone.endHz / tone.hz, std::min(1.0, t / std::max(span, 1e-3)));
        if (tone.vibratoDepth > 0)
            hz *= std::pow(2.0, tone.vibratoDepth / 12.0 * std::sin(2 * kPi * tone.vibratoHz * t));
        // Phase is summed in cycles because the pitch can change at each sample; computing it as
        // hz * t would make it jump during a glide or vibrato.
        phase += hz / kRate;
        double sum = 0.0;
        for (int k = 1; k <= partials; ++k) {
            // Partials above 19845 Hz would fold back as false pitches. Higher k only goes higher,
            // so the loop can end: at 5000 Hz it stops after the third.
            if (hz * k > kRate * 0.45)
                break;
            const double w = PartialWeight(tone.wave, k);
            if (w == 0.0)
                continue;
            sum += w * std::exp(-fade * (k - 1) * t) * std::sin(2 * kPi * phase * k);
        }
        Accumulate(out, first + i, static_cast<float>(sum * env * tone.gain));
    }
}

void AddBell(Mono& out, double start, const Bell& bell) {
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(bell.decay * 7.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The modulation dies faster than the loudness, so the strike is rich in overtones and the
        // tail nears a pure sine.
        const double index = bell.index * std::exp(-t / (bell.decay * 0.4));
        const double modulator = std::sin(2 * kPi * bell.hz * bell.ratio * t);
        const double carrier = std::sin(2 * kPi * bell.hz * t + index * modulator);
        const float env = PercussiveEnvelope(t, 0.002, bell.decay);
        Accumulate(out, first + i, static_cast<float>(carrier * env * bell.gain));
    }
}

void AddPluck(Mono& out, double start, double hz, double length, float gain, double damping,
              std::uint32_t seed) {
    // At least two samples, so line[next] is a different one from line[index].
    const auto period = static_cast<std::size_t>(std::max(2.0, kRate / hz - 0.5));
    std::vector<float> line(period);
    Noise noise(seed);
    // A softened burst gives a rounder, less wiry string.
    float previous = 0.0f;
    for (float& s : line) {
        previous = 0.5f * previous + 0.5f * noise.Next();
        s = previous;
    }
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(length);
    std::size_t index = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (index + 1) % period;
        const float value = line[index];
        // Averaging neighbours on each pass wears down high frequencies first, as on a real
        // string; damping below 1 also shortens the ring. The value was read beforehand, so the
        // first pass plays the burst as it is.
        line[index] = static_cast<float>(damping * 0.5 * (line[index] + line[next]));
        index = next;
        const double t = static_cast<double>(i) / kRate;
        // The last 20 ms ramp to zero, since the string may still be sounding when `length` ends.
        const double tail = t > length - 0.02 ? std::max(0.0, (length - t) / 0.02) : 1.0;
        Accumulate(out, first + i, static_cast<float>(value * gain * tail));
    }
}

void AddNoise(Mono& out, double start, double length, const NoiseBurst& burst) {
    Noise noise(burst.seed);
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(std::min(length, burst.attack + burst.decay * 7.0));
    Biquad filter = Biquad::BandPass(burst.startHz, burst.q);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The band moves every 32 samples, under a millisecond, which saves working out the
        // coefficients for each one. Retune leaves the filter's past samples alone, so the steps
        // don't restart it.
        if (i % 32 == 0) {
            const double hz =
                burst.startHz * std::pow(burst.endHz / burst.startHz, t / std::max(length, 1e-3));
            filter.Retune(Biquad::BandPass(hz, burst.q));
        }
        const float env = PercussiveEnvelope(t, burst.attack, burst.decay);
        Accumulate(out, first + i, filter.Process(noise.Next()) * env * burst.gain);
    }
}

void AddKick(Mono& out, double start, float gain) {
    Tone body;
    body.hz = 140;
    body.endHz = 42;
    body.gain = gain;
    body.attack = 0.002;
    body.decay = 0.12;
    AddTone(out, start, 0.5, body);
    // A 20 ms noise click marks the strike over the falling sine; its fixed seed makes it the same
    // on each kick.
    AddNoise(out, start, 0.02, {3000, 1500, 0.8, gain * 0.25f, 0.0005, 0.006, 7});
}

void AddSnare(Mono& out, double start, float gain, std::uint32_t seed) {
    AddNoise(out, start, 0.3, {2200, 1500, 0.6, gain, 0.001, 0.07, seed});
    Tone body;
    body.hz = 200;
    body.endHz = 160;
    body.gain = gain * 0.5f;
    body.decay = 0.05;
    AddTone(out, start, 0.2, body);
}

void AddHat(Mono& out, double start, float gain, bool open, std::uint32_t seed) {
    AddNoise(out, start, open ? 0.4 : 0.08,
             {9000, 8000, 0.9, gain, 0.0005, open ? 0.09 : 0.018, seed});
}

// --- mixing ---

void MixInto(Stereo& out, const Mono& source, float gain, float pan) {
    // Pan -1 to 1 becomes a quarter turn, so the squares of the two gains add up to gain squared.
    // In the centre each side gets about 0.707 of it.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    const auto l = static_cast<float>(std::cos(angle) * gain);
    const auto r = static_cast<float>(std::sin(angle) * gain);
    // The shorter buffer decides; any source beyond the mix is dropped.
    const std::size_t n = std::min(out.Frames(), source.size());
    for (std::size_t i = 0; i < n; ++i) {
        out.left[i] += source[i] * l;
        out.right[i] += source[i] * r;
    }
}

namespace {

class Comb {
  public:
    explicit Comb(std::size_t size) : buffer_(size) {}
    float Process(float input, float feedback, float damp) {
        const float output = buffer_[index_];
        // A low-pass inside the feedback loop: the larger `damp` is, the faster the echoes lose
        // their highs. It must run before the write below, which feeds it back.
        store_ = output * (1.0f - damp) + store_ * damp;
        buffer_[index_] = input + store_ * feedback;
        index_ = (index_ + 1) % buffer_.size();
        return output;
    }

  private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
    float store_ = 0.0f;
};

// Thickens the echoes: a single 1 comes out as -1 at once, then 1, 0.5, 0.25 and so on, one buffer
// length apart.
class AllPass {
  public:
    explicit AllPass(std::size_t size) : buffer_(size) {}
    float Process(float input) {
        const float delayed = buffer_[index_];
        const float output = delayed - input;
        buffer_[index_] = input + delayed * 0.5f;
        index_ = (index_ + 1) % buffer_.size();
        return output;
    }

  private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
};

// Eight combs run side by side on the same input and their sum goes through four all-passes in
// turn. The output is as long as the dry signal, so a tail past its end is lost.
Mono ReverbChannel(const Stereo& dry, std::size_t spread, double roomSize, double damping) {
    constexpr std::array<std::size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<std::size_t, 4> kAllPasses = {556, 441, 341, 225};
    std::vector<Comb> combs;
    for (std::size_t size : kCombs)
        combs.emplace_back(size + spread);
    std::vector<AllPass> passes;
    for (std::size_t size : kAllPasses)
        passes.emplace_back(size + spread);
    // Room size 0 to 1 maps to 0.7 to 0.98. Feedback has to stay below 1, or the echoes would grow
    // instead of dying away.
    const auto feedback = static_cast<float>(0.7 + 0.28 * roomSize);
    const auto damp = static_cast<float>(damping * 0.4);
    Mono out(dry.Frames());
    for (std::size_t i = 0; i < dry.Frames(); ++i) {
        // Both sides are folded to mono and scaled well down, because eight combs with strong
        // feedback build up a lot of level.
        const float input = (dry.left[i] + dry.right[i]) * 0.015f;
        float sum = 0.0f;
        for (Comb& c : combs)
            sum += c.Process(input, feedback, damp);
        for (AllPass& a : passes)
            sum = a.Process(sum);
        out[i] = sum;
    }
    return out;
}

}  // namespace

Stereo Reverb(const Stereo& dry, double roomSize, double damping) {
    Stereo wet;
    wet.left = ReverbChannel(dry, 0, roomSize, damping);
    // The 23 extra samples in each delay line make the right tail differ from the left, which
    // gives the room its width.
    wet.right = ReverbChannel(dry, 23, roomSize, damping);
    return wet;
}

void AddReverb(Stereo& mix, double roomSize, double damping, float wetGain) {
    // The wet signal is complete before the mix changes, so the reverb never feeds on its own
    // output.
    const Stereo wet = Reverb(mix, roomSize, damping);
    for (std::size_t n = 0; n < mix.Frames(); ++n) {
        mix.left[n] += wet.left[n] * wetGain;
        mix.right[n] += wet.right[n] * wetGain;
    }
}

void FadeEdges(Mono& buffer, double fadeIn, double fadeOut) {
    // Capping at the buffer size keeps the index below valid, and an empty buffer skips both
    // loops. In a short buffer the fades may overlap, and both then apply.
    const std::size_t in = std::min(buffer.size(), Frames(fadeIn));
    const std::size_t out = std::min(buffer.size(), Frames(fadeOut));
    for (std::size_t i = 0; i < in; ++i)
        buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void FadeEdges(Stereo& buffer, double fadeIn, double fadeOut) {
    FadeEdges(buffer.left, fadeIn, fadeOut);
    FadeEdges(buffer.right, fadeIn, fadeOut);
}

// tanh keeps samples within -1 to 1 and barely touches quiet ones: 0.1 stays near 0.1, 1 becomes
// about 0.76 and 2 about 0.96.
void SoftClip(Mono& buffer) {
    for (float& s : buffer)
        s = std::tanh(s);
}

}  // namespace tools::sound
