/*
 * Composes music and jingles from note tables, chord degrees and seeded random phrases. A clip
 * name and map index select a MusicStyle; ComposeLoop hands it to a Composer, which writes each
 * voice into its own mono buffer, then filters, pans and mixes them, adds reverb and folds the
 * ringing tail back over the start. The ready jingle reuses that path with a changed style, while
 * the other jingles place their notes by hand and end in a fade. Random choices derive from the
 * style's seed, so editing the order of draws changes existing tunes.
 */
#include "tools/audio/Music.h"

#include <algorithm>
#include <cmath>

namespace tools::sound {

namespace {

// Semitones above the root for each scale step. NoteOf takes the octave length from the table's
// size.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};

// FNV-1a over the bytes. The cast keeps characters above 127 from being sign-extended, and the
// unsigned product wraps by definition, so a name keeps its hash, and thus its tune, from run to
// run.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

Tone SineNote(double hz, float gain, double attack, double decay) {
    Tone t;
    t.hz = hz;
    t.gain = gain;
    t.attack = attack;
    t.decay = decay;
    return t;
}

MusicStyle Meadow() {
    MusicStyle s;
    s.bpm = 112;
    s.root = 60;
    s.scale = kMajor;
    // Chords are zero-based scale degrees, not semitones: in this key 0, 4, 5, 3 have their roots
    // at MIDI 60, 67, 69 and 65.
    s.chords = {0, 4, 5, 3};
    s.lead = LeadVoice::Bell;
    s.arp = ArpVoice::Pluck;
    s.bass = BassVoice::Triangle;
    s.drums = 2;
    s.reverb = 0.45;
    s.seed = 11;
    return s;
}

MusicStyle Crystal() {
    MusicStyle s;
    s.bpm = 96;
    s.root = 57;
    s.scale = kMinor;
    s.chords = {0, 5, 2, 6};
    s.lead = LeadVoice::Bell;
    s.arp = ArpVoice::Bell;
    s.arpSixteenths = true;
    s.bass = BassVoice::Sine;
    s.drums = 1;
    s.reverb = 0.8;
    s.seed = 23;
    return s;
}

MusicStyle Fungal() {
    MusicStyle s;
    s.bpm = 90;
    s.root = 62;
    // The raised sixth of this scale makes the chord on degree 3 major: its notes lie 5, 9 and 12
    // semitones above the root.
    s.scale = kDorian;
    s.chords = {0, 3, 0, 6};
    s.lead = LeadVoice::Marimba;
    s.arp = ArpVoice::Pluck;
    s.bass = BassVoice::Triangle;
    s.drums = 2;
    s.swing = 0.18;
    s.reverb = 0.5;
    s.seed = 37;
    return s;
}

MusicStyle Magma() {
    MusicStyle s;
    s.bpm = 128;
    s.root = 52;
    s.scale = kMinor;
    s.chords = {0, 5, 6, 0};
    s.lead = LeadVoice::Square;
    s.arp = ArpVoice::Saw;
    s.arpSixteenths = true;
    // The saw bass does more than change the timbre: Bass switches to steady eighths and
    // ComposeLoop to a lower filter cutoff.
    s.bass = BassVoice::Saw;
    s.drums = 3;
    s.reverb = 0.3;
    s.seed = 41;
    return s;
}

// Holds one loop in the making. It keeps a reference to the style, which must outlive it. The
// voices have separate buffers so that each can be filtered and panned on its own.
struct Composer {
    const MusicStyle& style;
    double beat;
    // Only MakePhrase draws from this, so the melody does not depend on how the other parts are
    // played.
    Noise random;
    Mono pad, bass, arp, lead, drums;

    explicit Composer(const MusicStyle& s, std::size_t frames)
        : style(s),
          beat(60.0 / s.bpm),
          random(s.seed),
          pad(frames),
          bass(frames),
          arp(frames),
          lead(frames),
          drums(frames) {}

    // Maps a scale degree, negative or beyond one octave, to a MIDI note. With seven steps and a
    // major root of 60, degree 9 wraps to 2 one octave up, giving 60 + 4 + 12 = 76; degree -1
    // wraps to 6 one octave down, giving 59.
    int NoteOf(int degree, int octave) const {
        const int n = static_cast<int>(style.scale.size());
        const int wrapped = ((degree % n) + n) % n;
        const int octaves = (degree - wrapped) / n;
        return style.root + style.scale[static_cast<std::size_t>(wrapped)] +
               12 * (octave + octaves);
    }
    // The time of a sixteenth step within a bar, with swing on the off-beat eighths.
    double StepTime(int bar, int step) const {
        // A sixteenth is a quarter of a beat. At 90 bpm a swing of 0.18 delays steps 2, 6, 10 and
        // 14 by 0.06 s; the odd sixteenths stay on the grid.
        double t = (bar * 16 + step) * beat / 4.0;
        if (step % 4 == 2)
            t += style.swing * beat / 2.0;
        return t;
    }
    int ChordOf(int bar) const {
        return style.chords[static_cast<std::size_t>(bar) % style.chords.size()];
    }

    void Pad(int bar) {
        const int chord = ChordOf(bar);
        const double barLength = 4 * beat;
        // Taking every other scale step builds a triad that is major or minor as the scale
        // dictates.
        for (int offset : {0, 2, 4}) {
            Tone t;
            t.hz = MidiToHz(NoteOf(chord + offset, 0));
            t.wave = Wave::Saw;
            t.harmonics = 6;
            t.gain = 0.05f;
            t.attack = 0.25;
            t.decay = 0.4;
            t.sustain = 0.7f;
            t.release = 0.6;
            t.vibratoHz = 4.5;
            t.vibratoDepth = 0.04;
            AddTone(pad, bar * barLength, barLength - 0.05, t);
        }
    }

    void Bass(int bar) {
        const int chord = ChordOf(bar);
        static const int kDriving[] = {0, 2, 4, 6, 8, 10, 12, 14};
        static const int kWalking[] = {0, 6, 8, 14};
        const bool driving = style.bass == BassVoice::Saw;
        const int* steps = driving ? kDriving : kWalking;
        const int count = driving ? 8 : 4;
        for (int i = 0; i < count; ++i) {
            const int step = steps[i];
            // The walking line ends its bar on the chord's fifth, which leads into the next bar.
            // For chord 0 in C major that is MIDI 43 after 36s.
            const int degree = step == 14 && !driving ? chord + 4 : chord;
            Tone t;
            t.hz = MidiToHz(NoteOf(degree, -2));
            t.wave = style.bass == BassVoice::Sine ? Wave::Sine
                     : driving                     ? Wave::Saw
                                                   : Wave::Triangle;
            t.harmonics = driving ? 10 : 6;
            t.brightness = 0.4;
            t.gain = driving ? 0.14f : 0.24f;
            t.attack = 0.008;
            t.decay = driving ? 0.12 : 0.3;
            AddTone(bass, StepTime(bar, step), driving ? beat / 2 : beat * 1.5, t);
        }
    }

    void Arpeggio(int bar) {
        if (style.arp == ArpVoice::None)
            return;
        const int chord = ChordOf(bar);
        // In a seven-note scale the 7 is the chord root an octave higher.
        static const int kPattern[] = {0, 2, 4, 7, 4, 2, 4, 7};
        const int stride = style.arpSixteenths ? 1 : 2;
        int index = 0;
        // The index counts notes, not steps, so eighths play the pattern once a bar and sixteenths
        // play it twice.
        for (int step = 0; step < 16; step += stride, ++index) {
            const int degree = chord + kPattern[index % 8];
            const double hz = MidiToHz(NoteOf(degree, 1));
            const double at = StepTime(bar, step);
            const float accent = step % 4 == 0 ? 1.0f : 0.75f;
            switch (style.arp) {
                case ArpVoice::Pluck:
                    AddPluck(arp, at, hz, beat, 0.22f * accent, 0.996,
                             style.seed * 131u + static_cast<std::uint32_t>(bar * 16 + step));
                    break;
                case ArpVoice::Bell:
                    AddBell(arp, at, Bell{hz, 2.0, 0.9, 0.07f * accent, 0.18});
                    break;
                case ArpVoice::Saw: {
                    Tone t;
                    t.hz = hz;
                    t.wave = Wave::Saw;
                    t.harmonics = 8;
                    t.brightness = 0.3;
                    t.gain = 0.06f * accent;
                    t.decay = 0.07;
                    AddTone(arp, at, beat / 2, t);
                    break;
                }
                case ArpVoice::None:
                    break;
            }
        }
    }

    // Three parallel lists: the same index in each describes one note.
    struct Phrase {
        std::vector<int> steps;    // sixteenth steps within two bars
        std::vector<int> offsets;  // scale steps above the chord root
        std::vector<int> lengths;  // in sixteenths
    };

    // Writes a two-bar phrase as a random walk over scale steps, starting on 4. Steps 0, 8, 16 and
    // 24 always sound, so a phrase is never empty.
    Phrase MakePhrase() {
        Phrase p;
        int degree = 4;
        for (int step = 0; step < 32; step += 2) {
            const bool strong = step % 8 == 0;
            const bool last = step >= 28;
            // The draw is skipped on strong steps by short-circuit; swapping the operands would
            // shift each later random value and change the melodies.
            if (!strong && random.Unit() < 0.35f)
                continue;
            // Step 30 gives way to the note on 28, which lasts four sixteenths and fills the
            // phrase. If 28 rested, the phrase simply ends earlier.
            if (last && step != 28)
                continue;
            // Truncation gives whole moves: a draw of 0.9 becomes 4.5, then 4, then a move of +2.
            // The clamp keeps the walk within 0 to 9.
            const int move = static_cast<int>(random.Unit() * 5.0f) - 2;
            degree = std::clamp(degree + move, 0, 9);
            // Strong beats sit on chord tones.
            if (strong)
                degree = (degree / 2) * 2;
            p.steps.push_back(step);
            p.offsets.push_back(degree);
            p.lengths.push_back(last ? 4 : 2);
        }
        return p;
    }

    void PlayPhrase(const Phrase& p, int firstBar, bool closeOnRoot) {
        for (std::size_t i = 0; i < p.steps.size(); ++i) {
            // Step 18 becomes step 2 of the second bar. Looking the chord up per bar lets one
            // phrase follow the progression.
            const int bar = firstBar + p.steps[i] / 16;
            const int step = p.steps[i] % 16;
            int offset = p.offsets[i];
            // Replaces only the last note, so an open phrase and its closed repeat share all the
            // others.
            if (closeOnRoot && i + 1 == p.steps.size())
                offset = 0;
            const double hz = MidiToHz(NoteOf(ChordOf(bar) + offset, 1));
            const double at = StepTime(bar, step);
            const double length = p.lengths[i] * beat / 4.0;
            LeadNote(at, hz, length);
        }
    }

    void LeadNote(double at, double hz, double length) {
        switch (style.lead) {
            case LeadVoice::Bell:
                AddBell(lead, at, Bell{hz, 3.5, 1.6, 0.16f, 0.35});
                AddTone(lead, at, length, SineNote(hz, 0.06f, 0.01, 0.5));
                break;
            case LeadVoice::Pluck:
                AddPluck(lead, at, hz, length * 2, 0.3f, 0.997, static_cast<std::uint32_t>(hz));
                break;
            case LeadVoice::Marimba: {
                AddTone(lead, at, length * 2, SineNote(hz, 0.28f, 0.002, 0.18));
                // A short, quiet partial two octaves up gives the struck edge of the note; the
                // longer sine below carries the pitch.
                AddTone(lead, at, length, SineNote(hz * 4, 0.05f, 0.001, 0.03));
                break;
            }
            case LeadVoice::Square: {
                Tone t;
                t.hz = hz;
                t.wave = Wave::Square;
                t.harmonics = 9;
                t.brightness = 0.5;
                t.gain = 0.09f;
                t.attack = 0.01;
                t.decay = 0.1;
                t.sustain = 0.6f;
                t.release = 0.08;
                t.vibratoHz = 5.5;
                t.vibratoDepth = 0.08;
                AddTone(lead, at, length, t);
                break;
            }
            case LeadVoice::None:
                break;
        }
    }

    void Melody() {
        if (style.lead == LeadVoice::None)
            return;
        // Both phrases are drawn before any is played, a first. Sections then run a, a closed, b,
        // a closed, over eight bars.
        const Phrase a = MakePhrase();
        const Phrase b = MakePhrase();
        // Phrases need two bars, so an odd final bar gets no lead.
        for (int bar = 0; bar + 1 < style.bars; bar += 2) {
            const int section = (bar / 2) % 4;
            PlayPhrase(section == 2 ? b : a, bar, section == 1 || section == 3);
        }
    }

    void Drums(int bar) {
        // Sixteen seeds are set aside per bar, so each step's hat and snare noise has its own
        // within the loop.
        const auto seed = static_cast<std::uint32_t>(style.seed * 977u + bar * 16u);
        for (int step = 0; step < 16; ++step) {
            const double at = StepTime(bar, step);
            const auto stepSeed = seed + static_cast<std::uint32_t>(step);
            if (style.drums >= 1 && step % 2 == 0)
                AddHat(drums, at, step % 4 == 0 ? 0.12f : 0.07f, false, stepSeed);
            if (style.drums >= 2 && (step == 4 || step == 12))
                AddSnare(drums, at, 0.25f, stepSeed);
            // The levels build up: 1 has hats only, 2 adds snare and a kick on steps 0 and 10, and
            // 3 moves the kick onto every beat.
            const bool kick =
                style.drums >= 3 ? step % 4 == 0 : style.drums == 2 && (step == 0 || step == 10);
            if (kick)
                AddKick(drums, at, 0.45f);
        }
        if (style.drums == 1)
            AddHat(drums, StepTime(bar, 14), 0.05f, true, seed + 99);
    }
};

// Lays everything past `frames` over the start, so the end runs into the beginning.
void Wrap(Stereo& mix, std::size_t frames) {
    // The modulo folds a tail longer than the loop over it more than once. The buffers may be cut
    // only after this, or the tail would be lost.
    for (std::size_t i = frames; i < mix.Frames(); ++i) {
        mix.left[i % frames] += mix.left[i];
        mix.right[i % frames] += mix.right[i];
    }
    mix.left.resize(frames);
    mix.right.resize(frames);
}

}  // namespace

MusicStyle StyleForMusic(std::string_view clipName, int mapIndex) {
    if (clipName == "bgm_meadow_caves")
        return Meadow();
    if (clipName == "bgm_crystal_grotto")
        return Crystal();
    if (clipName == "bgm_fungal_depths")
        return Fungal();
    if (clipName == "bgm_magma_core")
        return Magma();
    // A table of functions, so only the chosen style is built. Negative indexes count as 0, and
    // higher ones wrap: 5 picks Crystal.
    static MusicStyle (*const kBases[])() = {Meadow, Crystal, Fungal, Magma};
    MusicStyle style = kBases[static_cast<std::size_t>(std::max(0, mapIndex)) % 4]();
    const std::uint32_t hash = NameHash(clipName);
    // Setting the low bit keeps the seed from ever being zero.
    style.seed = hash | 1u;
    // Shifts the key by -2 to +2 semitones, so unknown clips on the same map can differ in pitch
    // as well as in melody.
    style.root += static_cast<int>(hash % 5) - 2;
    return style;
}

// Four beats to a bar: 2 bars at 100 bpm last 4.8 s.
double LoopSeconds(const MusicStyle& style) {
    return style.bars * 4 * 60.0 / style.bpm;
}

Stereo ComposeLoop(const MusicStyle& style) {
    const std::size_t frames = Frames(LoopSeconds(style));
    // Three extra seconds give notes and reverb that run past the last bar somewhere to ring
    // before Wrap folds them back.
    const std::size_t tail = Frames(3.0);
    Composer c(style, frames + tail);
    for (int bar = 0; bar < style.bars; ++bar) {
        c.Pad(bar);
        c.Bass(bar);
        c.Arpeggio(bar);
        c.Drums(bar);
    }
    c.Melody();
    Biquad::LowPass(1800).Filter(c.pad);
    Biquad::LowPass(style.bass == BassVoice::Saw ? 900 : 2500).Filter(c.bass);

    Stereo mix(frames + tail);
    MixInto(mix, c.pad, 1.0f, -0.35f);
    MixInto(mix, c.pad, 1.0f, 0.35f);
    MixInto(mix, c.bass, 1.0f, 0.0f);
    MixInto(mix, c.arp, 1.0f, -0.3f);
    MixInto(mix, c.lead, 1.0f, 0.15f);
    MixInto(mix, c.drums, 1.0f, 0.1f);
    // The reverb must come before Wrap; added afterwards, its ring would stop at the loop point
    // and the seam would be heard.
    AddReverb(mix, 0.75, 0.4, static_cast<float>(style.reverb));
    Wrap(mix, frames);
    return mix;
}

Stereo ReadyJingle() {
    MusicStyle style = Meadow();
    style.bpm = 100;
    style.bars = 2;
    // One chord for each of the two bars. Whatever is not overridden here comes from Meadow.
    style.chords = {0, 3};
    style.lead = LeadVoice::None;
    style.arp = ArpVoice::Bell;
    style.drums = 1;
    style.reverb = 0.7;
    style.seed = 5;
    return ComposeLoop(style);
}

Stereo GameStartJingle() {
    // A sixteenth at 150 bpm is 0.1 s, so the five notes start at 0 to 0.4 s and the chord lands
    // at 0.5 s.
    const double step = 60.0 / 150.0 / 4.0;
    Mono notes(Frames(2.2));
    int i = 0;
    for (int note : {72, 76, 79, 84, 88}) {
        Tone t;
        t.hz = MidiToHz(note);
        t.wave = Wave::Square;
        t.harmonics = 6;
        t.brightness = 0.5;
        t.gain = 0.12f;
        t.decay = 0.15;
        AddTone(notes, step * i++, 0.3, t);
    }
    const double chordAt = step * 5;
    Mono chord(Frames(2.2));
    for (int note : {72, 76, 79, 84}) {
        Tone t;
        t.hz = MidiToHz(note);
        t.wave = Wave::Saw;
        t.harmonics = 8;
        t.brightness = 0.5;
        t.gain = 0.07f;
        t.attack = 0.01;
        t.decay = 0.3;
        t.sustain = 0.6f;
        t.release = 0.7;
        AddTone(chord, chordAt, 0.6, t);
        AddBell(chord, chordAt, Bell{MidiToHz(note + 12), 2.0, 1.2, 0.06f, 0.5});
    }
    Biquad::LowPass(4500).Filter(chord);
    Mono sparkle(Frames(2.2));
    AddNoise(sparkle, chordAt, 1.2, {9000, 7000, 2.0, 0.05f, 0.05, 0.3, 7});
    Mono kick(Frames(2.2));
    AddKick(kick, chordAt, 0.4f);

    Stereo mix(Frames(2.2));
    MixInto(mix, notes, 1.0f, -0.1f);
    MixInto(mix, chord, 1.0f, 0.1f);
    MixInto(mix, sparkle, 1.0f, 0.3f);
    MixInto(mix, kick, 1.0f, 0.0f);
    AddReverb(mix, 0.6, 0.5, 0.5f);
    // Fading after the reverb lets the fade cover its ring as well.
    FadeEdges(mix, 0.0, 0.3);
    return mix;
}

Stereo LevelCompleteJingle() {
    // A rising major fanfare: three quick steps up, then a held chord with bells.
    constexpr double length = 2.6;
    const double step = 60.0 / 140.0 / 2.0;
    Mono lead(Frames(length));
    int i = 0;
    for (int note : {67, 72, 76}) {
        Tone t;
        t.hz = MidiToHz(note);
        t.wave = Wave::Square;
        t.harmonics = 5;
        t.brightness = 0.45;
        t.gain = 0.11f;
        t.decay = 0.2;
        AddTone(lead, step * i++, 0.25, t);
    }
    // Three eighths at 140 bpm put the chord at about 0.64 s, right after the last step up.
    const double chordAt = step * 3;
    Mono chord(Frames(length));
    for (int note : {72, 76, 79, 84}) {
        Tone t;
        t.hz = MidiToHz(note);
        t.wave = Wave::Saw;
        t.harmonics = 8;
        t.brightness = 0.45;
        t.gain = 0.06f;
        t.attack = 0.02;
        t.decay = 0.3;
        t.sustain = 0.55f;
        t.release = 0.8;
        AddTone(chord, chordAt, 0.9, t);
        // The bells are strummed by pitch: notes 72, 76, 79 and 84 come in 0, 0.05, 0.0875 and
        // 0.15 s after the chord.
        AddBell(chord, chordAt + 0.05 * (note - 72) / 4.0,
                Bell{MidiToHz(note + 12), 2.0, 1.4, 0.05f, 0.8});
    }
    Biquad::LowPass(5000).Filter(chord);
    Mono sparkle(Frames(length));
    AddNoise(sparkle, chordAt, 1.0, {10000, 7000, 2.0, 0.04f, 0.05, 0.4, 11});
    Mono kick(Frames(length));
    AddKick(kick, chordAt, 0.35f);
    Stereo mix(Frames(length));
    MixInto(mix, lead, 1.0f, -0.15f);
    MixInto(mix, chord, 1.0f, 0.1f);
    MixInto(mix, sparkle, 1.0f, 0.3f);
    MixInto(mix, kick, 1.0f, 0.0f);
    AddReverb(mix, 0.6, 0.5, 0.45f);
    FadeEdges(mix, 0.0, 0.3);
    return mix;
}

Stereo GameOverJingle() {
    // Four falling notes, slower each time, over a low minor chord that fades.
    constexpr double length = 2.8;
    Mono lead(Frames(length));
    double at = 0;
    double gap = 0.22;
    for (int note : {67, 66, 65, 64}) {
        Tone t;
        t.hz = MidiToHz(note);
        // Each note sags by 1.5% in frequency, about a quarter of a semitone.
        t.endHz = MidiToHz(note) * 0.985;
        t.wave = Wave::Triangle;
        t.harmonics = 6;
        t.brightness = 0.4;
        t.gain = 0.16f;
        t.attack = 0.01;
        t.decay = 0.25;
        t.sustain = 0.4f;
        t.release = 0.2;
        AddTone(lead, at, gap * 0.9, t);
        // Starts fall at 0, 0.22, 0.50 and 0.84 s; afterwards `at` stands at 1.24 s, which places
        // the chord below.
        at += gap;
        gap += 0.06;
    }
    Mono pad(Frames(length));
    for (int note : {48, 55, 60, 63}) {
        Tone t;
        t.hz = MidiToHz(note);
        t.wave = Wave::Saw;
        t.harmonics = 6;
        t.brightness = 0.3;
        t.gain = 0.05f;
        t.attack = 0.05;
        t.decay = 0.4;
        t.sustain = 0.6f;
        t.release = 1.0;
        // Enters at 1.14 s, just before the last note's 0.36 s are up, so no gap opens between
        // them.
        AddTone(pad, at - 0.1, 0.9, t);
    }
    Biquad::LowPass(1800).Filter(pad);
    Stereo mix(Frames(length));
    MixInto(mix, lead, 1.0f, 0.0f);
    MixInto(mix, pad, 1.0f, 0.0f);
    AddReverb(mix, 0.7, 0.5, 0.5f);
    FadeEdges(mix, 0.0, 0.4);
    return mix;
}

}  // namespace tools::sound
