#pragma once
// The music: a looping track per map, and the jingles. A track is composed from a
// style (key, tempo, chords, instruments) and a seed: pad chords, a bass line, an
// arpeggio, a melody in two-bar phrases (A A' B A) and drums. The loop is seamless: what
// rings past the end (notes, reverb) is laid over its start.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/audio/Synth.h"

namespace tools::sound {

enum class LeadVoice { Bell, Pluck, Marimba, Square, None };
enum class ArpVoice { Pluck, Bell, Saw, None };
enum class BassVoice { Triangle, Sine, Saw };

struct MusicStyle {
    double bpm = 110;
    int root = 60;  // MIDI note of the key's tonic
    std::vector<int> scale = {0, 2, 4, 5, 7, 9, 11};
    std::vector<int> chords = {0, 4, 5, 3};  // scale degree of each bar's chord
    LeadVoice lead = LeadVoice::Bell;
    ArpVoice arp = ArpVoice::Pluck;
    BassVoice bass = BassVoice::Triangle;
    int drums = 2;  // 0 none, 1 hats, 2 kick-snare-hats, 3 four on the floor
    bool arpSixteenths = false;
    double reverb = 0.5;  // wet level
    double swing = 0.0;   // delay of off-beat eighths, as a share of an eighth
    int bars = 8;
    std::uint32_t seed = 1;
};

// The style of a map's music: one of four by the map's place in the table, varied by
// the clip's name when it is not one of the four we wrote.
MusicStyle StyleForMusic(std::string_view clipName, int mapIndex);
double LoopSeconds(const MusicStyle& style);
Stereo ComposeLoop(const MusicStyle& style);

// The ready screen's jingle loops like music; the others play once: the start of play,
// a level completed, a level lost.
Stereo ReadyJingle();
Stereo GameStartJingle();
Stereo LevelCompleteJingle();
Stereo GameOverJingle();

}  // namespace tools::sound
