#pragma once
// The building blocks of our generated sounds: oscillators, envelopes, filters, a few
// instruments and a reverb, writing into plain float buffers at kRate. Everything is
// deterministic: noise comes from a seeded generator, so a build makes the same files
// every time.

#include <cstdint>
#include <vector>

namespace tools::sound {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// A mono buffer of samples at kRate.
using Mono = std::vector<float>;

struct Stereo {
    Mono left;
    Mono right;
    explicit Stereo(std::size_t frames = 0) : left(frames), right(frames) {}
    std::size_t Frames() const { return left.size(); }
    std::vector<float> Interleaved() const;
};

std::size_t Frames(double seconds);
double MidiToHz(double note);

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1].
    float Next();
    // Uniform in [0, 1).
    float Unit();

  private:
    std::uint32_t state_;
};

// Biquad filters (RBJ cookbook), processing one sample at a time.
class Biquad {
  public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);
    static Biquad Peak(double hz, double q, double gainDb);
    Biquad(double b0, double b1, double b2, double a1, double a2)
        : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    float Process(float x);
    void Filter(Mono& buffer);
    // Takes another filter's response and keeps this one's memory (for a moving band).
    void Retune(const Biquad& shape);

  private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack, then exponential fall with time constant `decay` seconds; 0 outside the note.
float PercussiveEnvelope(double t, double attack, double decay);
// Attack, decay to sustain, hold for `length`, then release.
float AdsrEnvelope(double t, double length, double attack, double decay, float sustain,
                   double release);

enum class Wave { Sine, Triangle, Saw, Square };

// A tone: a sum of harmonics (per wave) with an envelope and a pitch that may glide.
struct Tone {
    double hz = 440;
    double endHz = 0;  // 0: no glide
    Wave wave = Wave::Sine;
    int harmonics = 8;  // partials for saw, square and triangle
    float gain = 0.5f;
    // Percussive when `sustain` is negative, else ADSR held for the note's length.
    double attack = 0.005;
    double decay = 0.2;
    float sustain = -1.0f;
    double release = 0.1;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // in semitones
    double brightness = 1.0;  // higher partials fall off faster in time when below 1
};
void AddTone(Mono& out, double start, double length, const Tone& tone);

// Two-operator FM: bells and chimes.
struct Bell {
    double hz = 880;
    double ratio = 3.5;  // modulator to carrier
    double index = 2.5;  // modulation depth, decays with the note
    float gain = 0.4f;
    double decay = 0.6;
};
void AddBell(Mono& out, double start, const Bell& bell);

// A plucked string (Karplus-Strong).
void AddPluck(Mono& out, double start, double hz, double length, float gain, double damping,
              std::uint32_t seed);

// Filtered noise with a percussive envelope; the band moves from startHz to endHz.
struct NoiseBurst {
    double startHz = 2000;
    double endHz = 2000;
    double q = 1.0;
    float gain = 0.5f;
    double attack = 0.002;
    double decay = 0.08;
    std::uint32_t seed = 1;
};
void AddNoise(Mono& out, double start, double length, const NoiseBurst& burst);

// Drums for the music.
void AddKick(Mono& out, double start, float gain);
void AddSnare(Mono& out, double start, float gain, std::uint32_t seed);
void AddHat(Mono& out, double start, float gain, bool open, std::uint32_t seed);

// Mixes `source` into `out` at `pan` (-1 left, 1 right; equal power).
void MixInto(Stereo& out, const Mono& source, float gain, float pan);
// A stereo room (comb and all-pass network); returns the wet signal only.
Stereo Reverb(const Stereo& dry, double roomSize, double damping);
// Adds the room's wet signal to `mix` at `wetGain`.
void AddReverb(Stereo& mix, double roomSize, double damping, float wetGain);
// Short fades at both ends, so a clip never starts or stops with a click.
void FadeEdges(Mono& buffer, double fadeIn, double fadeOut);
void FadeEdges(Stereo& buffer, double fadeIn, double fadeOut);
// A gentle saturating curve for the final mix.
void SoftClip(Mono& buffer);

}  // namespace tools::sound
