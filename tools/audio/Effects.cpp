/*
 * Synthesises effects in code: a recipe makes a buffer of fixed length and adds tones, bells and
 * noise to it at given start times. Recipes maps clip names to these functions, and RenderEffect
 * looks a name up there, falling back to a variant of BreakBlock when there is no entry. Noise
 * seeds are fixed or derived from the name, so nothing chosen here varies between runs. A filter
 * works on what the buffer holds at that moment, so its place among the calls matters.
 */
#include "tools/audio/Effects.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace tools::sound {

namespace {

// Leaves the wave at Tone's default. Calls that glide pass endHz too, as BlockHit does from 330 to
// 190 Hz.
Tone Sine(double hz, float gain, double decay, double endHz = 0) {
    Tone t;
    t.hz = hz;
    t.endHz = endHz;
    t.gain = gain;
    t.decay = decay;
    return t;
}

// Starts from Sine and leaves endHz at 0, so a caller that wants a glide sets it afterwards, as
// CeilingDamage does.
Tone Shaped(Wave wave, double hz, float gain, double decay, int harmonics = 8) {
    Tone t = Sine(hz, gain, decay);
    t.wave = wave;
    t.harmonics = harmonics;
    t.brightness = 0.6;
    return t;
}

// Puts gain and decay ahead of ratio and index, unlike Bell's own order, so that the last two can
// be left out.
Bell Chime(double hz, float gain, double decay, double ratio = 3.5, double index = 2.0) {
    return Bell{hz, ratio, index, gain, decay};
}

double Note(int midi) {
    return MidiToHz(midi);
}

// --- effects of play ---

Mono BlockHit() {
    Mono m(Frames(0.18));
    AddTone(m, 0, 0.18, Sine(330, 0.6f, 0.035, 190));
    AddTone(m, 0, 0.1, Shaped(Wave::Triangle, 660, 0.2f, 0.02));
    AddNoise(m, 0, 0.05, {1900, 1500, 1.2, 0.35f, 0.0005, 0.012, 11});
    return m;
}

Mono BlockLink() {
    Mono m(Frames(0.4));
    AddBell(m, 0.0, Chime(Note(84), 0.35f, 0.12, 2.0, 1.2));
    // The second bell is 7 semitones up, a fifth, and the quieter tone that starts with it lies an
    // octave below.
    AddBell(m, 0.055, Chime(Note(91), 0.35f, 0.16, 2.0, 1.2));
    AddTone(m, 0.055, 0.3, Sine(Note(79), 0.15f, 0.12));
    return m;
}

Mono BlockMove() {
    Mono m(Frames(0.16));
    AddNoise(m, 0, 0.12, {700, 2600, 1.6, 0.7f, 0.03, 0.035, 21});
    AddTone(m, 0.085, 0.05, Sine(950, 0.2f, 0.01));
    return m;
}

Mono BallStrike() {
    Mono m(Frames(0.2));
    AddTone(m, 0, 0.2, Sine(170, 0.7f, 0.06, 95));
    AddTone(m, 0, 0.12, Shaped(Wave::Triangle, 430, 0.2f, 0.04));
    AddNoise(m, 0, 0.03, {2500, 2000, 1.0, 0.25f, 0.0005, 0.006, 31});
    return m;
}

Mono CeilingDamage() {
    Mono m(Frames(0.55));
    // Two pitches 6.5 Hz apart beat against each other, which makes the buzz rough; both glide
    // down to 72 percent, the first from 110 to 79.2 Hz.
    for (double hz : {110.0, 116.5}) {
        Tone buzz = Shaped(Wave::Square, hz, 0.3f, 0.18, 14);
        buzz.endHz = hz * 0.72;
        AddTone(m, 0, 0.55, buzz);
    }
    // Filters only the buzz already in the buffer; the noise added next keeps its upper range.
    Biquad::LowPass(2200).Filter(m);
    AddNoise(m, 0, 0.2, {900, 500, 0.9, 0.5f, 0.001, 0.06, 41});
    return m;
}

Mono BallBreak() {
    Mono m(Frames(1.0));
    AddNoise(m, 0, 0.4, {1400, 300, 0.8, 0.8f, 0.001, 0.12, 51});
    AddTone(m, 0, 0.5, Sine(620, 0.45f, 0.2, 140));
    int step = 0;
    for (int note : {79, 76, 72, 67}) {
        Tone t = Shaped(Wave::Triangle, Note(note), 0.22f, 0.16);
        // step counts the notes, so they start at 0.12, 0.23, 0.34 and 0.45 s; the last ends at
        // 0.85 s, within the 1 s buffer.
        AddTone(m, 0.12 + 0.11 * step++, 0.4, t);
    }
    return m;
}

Mono CoinBurst() {
    Mono m(Frames(0.5));
    Tone first = Shaped(Wave::Square, Note(83), 0.3f, 0.05, 6);
    first.sustain = 0.8f;
    first.attack = 0.002;
    first.release = 0.01;
    AddTone(m, 0, 0.07, first);
    AddTone(m, 0.07, 0.45, Shaped(Wave::Square, Note(88), 0.3f, 0.13, 6));
    return m;
}

Mono CoinCount() {
    Mono m(Frames(0.14));
    AddTone(m, 0, 0.14, Sine(Note(96), 0.4f, 0.035));
    AddTone(m, 0, 0.08, Sine(Note(108), 0.12f, 0.02));
    return m;
}

Mono GemCount() {
    Mono m(Frames(0.4));
    AddBell(m, 0, Chime(Note(93), 0.4f, 0.12, 2.0, 1.5));
    AddTone(m, 0, 0.2, Sine(Note(105), 0.12f, 0.05));
    return m;
}

Mono StarTouch() {
    Mono m(Frames(0.7));
    int step = 0;
    for (int note : {84, 88, 91, 96})
        AddBell(m, 0.05 * step++, Chime(Note(note), 0.28f, 0.14, 2.0, 1.4));
    AddNoise(m, 0.05, 0.5, {8500, 9500, 2.0, 0.12f, 0.05, 0.12, 61});
    return m;
}

Mono StarGet() {
    Mono m(Frames(1.5));
    for (int note : {72, 76, 79, 84}) {
        Tone pad = Shaped(Wave::Triangle, Note(note), 0.14f, 0.5);
        pad.attack = 0.03;
        AddTone(m, 0, 1.2, pad);
    }
    int step = 0;
    for (int note : {91, 96, 100, 103})
        AddBell(m, 0.1 + 0.07 * step++, Chime(Note(note), 0.18f, 0.25, 2.0, 1.2));
    AddNoise(m, 0.1, 1.0, {9000, 7000, 2.0, 0.08f, 0.1, 0.3, 71});
    return m;
}

Mono StarBounce() {
    Mono m(Frames(0.3));
    AddBell(m, 0, Chime(Note(88), 0.4f, 0.07, 1.41, 1.0));
    return m;
}

Mono StarCount() {
    Mono m(Frames(0.2));
    AddBell(m, 0, Chime(Note(100), 0.35f, 0.05, 2.0, 0.8));
    return m;
}

Mono PowerUp() {
    Mono m(Frames(1.1));
    Tone sweep = Shaped(Wave::Saw, 220, 0.12f, 0.1, 12);
    sweep.endHz = 880;
    sweep.sustain = 0.8f;
    sweep.attack = 0.02;
    sweep.release = 0.1;
    AddTone(m, 0, 0.45, sweep);
    // Placed before the notes and the bell, so that it dulls only the saw sweep.
    Biquad::LowPass(3000).Filter(m);
    int step = 0;
    for (int note : {72, 76, 79, 84, 88})
        AddTone(m, 0.08 * step++, 0.3, Shaped(Wave::Square, Note(note), 0.14f, 0.09, 5));
    AddBell(m, 0.42, Chime(Note(96), 0.25f, 0.3, 2.0, 1.5));
    return m;
}

Mono PowerCount() {
    Mono m(Frames(0.45));
    AddBell(m, 0, Chime(Note(84), 0.4f, 0.14, 3.01, 2.0));
    AddTone(m, 0, 0.3, Sine(Note(72), 0.15f, 0.1));
    return m;
}

Mono HeartBreak() {
    Mono m(Frames(0.8));
    AddNoise(m, 0, 0.1, {2600, 1800, 1.0, 0.5f, 0.0005, 0.02, 81});
    Tone high = Shaped(Wave::Triangle, Note(69), 0.3f, 0.1);
    AddTone(m, 0.03, 0.18, high);
    // Lies 4 semitones below the first note and wavers as it dies away.
    Tone low = Shaped(Wave::Triangle, Note(65), 0.3f, 0.25);
    low.vibratoHz = 6;
    low.vibratoDepth = 0.15;
    AddTone(m, 0.2, 0.6, low);
    return m;
}

Mono ButtonClick() {
    Mono m(Frames(0.07));
    AddTone(m, 0, 0.07, Sine(1250, 0.5f, 0.012, 800));
    AddNoise(m, 0, 0.02, {4200, 4000, 1.0, 0.25f, 0.0003, 0.004, 91});
    return m;
}

Mono ScrollTick() {
    Mono m(Frames(0.04));
    AddTone(m, 0, 0.04, Sine(2400, 0.4f, 0.006));
    AddNoise(m, 0, 0.02, {6000, 6000, 1.0, 0.15f, 0.0003, 0.002, 95});
    return m;
}

Mono SoundOn() {
    Mono m(Frames(0.6));
    AddTone(m, 0, 0.4, Shaped(Wave::Triangle, Note(84), 0.3f, 0.14));
    AddTone(m, 0.09, 0.5, Shaped(Wave::Triangle, Note(91), 0.3f, 0.2));
    return m;
}

// --- breaks: a crunch, and a tone that tells the kind of block ---

Mono BreakLine() {
    Mono m(Frames(0.55));
    Tone zap = Shaped(Wave::Saw, 1400, 0.18f, 0.12, 10);
    zap.endHz = 220;
    AddTone(m, 0, 0.3, zap);
    // Softens the saw before the noise and the bell go in; moved to the end it would dull them as
    // well.
    Biquad::LowPass(4000).Filter(m);
    AddNoise(m, 0, 0.2, {1800, 700, 0.9, 0.45f, 0.001, 0.05, 101});
    AddBell(m, 0.05, Chime(Note(96), 0.15f, 0.12, 2.0, 1.0));
    return m;
}

Mono BreakPlain() {
    Mono m(Frames(0.45));
    AddNoise(m, 0, 0.3, {950, 420, 0.8, 0.75f, 0.001, 0.09, 111});
    AddTone(m, 0, 0.2, Sine(125, 0.45f, 0.06, 60));
    // The three short bursts come at uneven times and take seeds 112, 113 and 114, so that they do
    // not repeat the same noise.
    std::uint32_t seed = 112;
    for (double at : {0.05, 0.09, 0.145})
        AddNoise(m, at, 0.05, {2200, 1800, 1.5, 0.25f, 0.0005, 0.01, seed++});
    return m;
}

Mono BreakSolid() {
    Mono m(Frames(0.55));
    // Sits at little more than half the pitch of BreakPlain's noise, 520 to 240 against 950 to
    // 420, with a lower thud below, so the block sounds heavier.
    AddNoise(m, 0, 0.4, {520, 240, 0.8, 0.8f, 0.001, 0.13, 121});
    AddTone(m, 0, 0.3, Sine(95, 0.55f, 0.09, 45));
    AddTone(m, 0, 0.15, Shaped(Wave::Triangle, 220, 0.2f, 0.04));
    return m;
}

Mono BreakTap() {
    Mono m(Frames(0.45));
    AddNoise(m, 0, 0.1, {3200, 2400, 1.0, 0.45f, 0.0005, 0.025, 131});
    AddTone(m, 0, 0.1, Sine(900, 0.35f, 0.025, 450));
    AddBell(m, 0.02, Chime(Note(88), 0.22f, 0.12, 2.0, 1.2));
    AddBell(m, 0.06, Chime(Note(91), 0.22f, 0.14, 2.0, 1.2));
    return m;
}

Mono BreakGold() {
    Mono m(Frames(0.9));
    AddNoise(m, 0, 0.15, {2600, 1600, 1.0, 0.35f, 0.0005, 0.03, 141});
    AddBell(m, 0.0, Chime(Note(91), 0.25f, 0.3, 3.5, 3.0));
    AddBell(m, 0.04, Chime(Note(96), 0.22f, 0.32, 2.76, 2.5));
    AddBell(m, 0.09, Chime(Note(100), 0.18f, 0.28, 2.0, 1.5));
    AddNoise(m, 0.05, 0.6, {9000, 10000, 2.0, 0.08f, 0.05, 0.15, 142});
    return m;
}

Mono BreakBlock(double pitchShift, std::uint32_t seed) {
    Mono m(Frames(0.5));
    // A semitone is a factor of 2^(1/12): 0 gives 1, 4 gives about 1.26 and -4 about 0.79. The
    // frequencies below are multiplied by it, so the intervals between them hold, while lengths
    // and gains do not change.
    const double shift = std::pow(2.0, pitchShift / 12.0);
    AddNoise(m, 0, 0.2, {2000 * shift, 800 * shift, 0.9, 0.6f, 0.001, 0.045, seed});
    AddTone(m, 0, 0.12, Sine(820 * shift, 0.3f, 0.03, 400 * shift));
    int step = 0;
    for (int note : {84, 88, 91})
        AddBell(m, 0.015 * step++, Chime(Note(note) * shift, 0.14f, 0.12, 2.0, 1.0));
    return m;
}

// The map is built on the first call and kept, so the reference stays valid. std::less<> lets find
// and contains take a string_view without making a string. BreakBlock needs arguments and so is
// wrapped in a lambda.
const std::map<std::string, std::function<Mono()>, std::less<>>& Recipes() {
    static const std::map<std::string, std::function<Mono()>, std::less<>> recipes = {
        {"se_block_hit", BlockHit},
        {"se_block_link", BlockLink},
        {"se_block_move", BlockMove},
        {"se_ball_strike", BallStrike},
        {"se_ceiling_damage", CeilingDamage},
        {"se_ball_break", BallBreak},
        {"se_coin", CoinBurst},
        {"se_coin_count", CoinCount},
        {"se_gem", GemCount},
        {"se_star_touch", StarTouch},
        {"se_star_get", StarGet},
        {"se_star_bounce", StarBounce},
        {"se_star_count", StarCount},
        {"se_power_up", PowerUp},
        {"se_power_count", PowerCount},
        {"se_heart_break", HeartBreak},
        {"se_button_click", ButtonClick},
        {"se_scroll_tick", ScrollTick},
        {"se_sound_on", SoundOn},
        {"se_break_line", BreakLine},
        {"se_break_plain", BreakPlain},
        {"se_break_solid", BreakSolid},
        {"se_break_tap", BreakTap},
        {"se_break_gold", BreakGold},
        {"se_break_block", [] { return BreakBlock(0.0, 151); }},
    };
    return recipes;
}

// FNV-1a over the bytes. The result depends only on the name, unlike std::hash, whose values may
// differ between libraries. Unsigned overflow wraps by definition, and the cast gives bytes above
// 127 the same value whether char is signed or not.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

}  // namespace

// False does not mean that RenderEffect will fail, only that it will use its fallback.
bool HasEffectRecipe(std::string_view name) {
    return Recipes().contains(name);
}

Mono RenderEffect(std::string_view name) {
    if (auto it = Recipes().find(name); it != Recipes().end())
        return it->second();
    const std::uint32_t hash = NameHash(name);
    // hash % 9 is 0 to 8, so the shift is -4 to +4 semitones: a hash of 20 gives 2 - 4 = -2. The
    // or with 1 makes the seed odd and so never zero, here 21. Two names can share a pitch and
    // still differ in their noise.
    return BreakBlock(static_cast<double>(hash % 9) - 4.0, hash | 1u);
}

}  // namespace tools::sound
