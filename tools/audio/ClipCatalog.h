#pragma once
// Which clips the sound tool makes, and how each is made: every effect and jingle the
// game's scenes name (GameClips), every break clip of the block settings and the music
// of every map row of the level table; each normalised (music and the ready jingle to
// kMusicLufs, effects and the other jingles to kEffectLufs) under the peak ceiling.

#include <filesystem>
#include <string>
#include <vector>

namespace tools::sound {

enum class ClipKind { Effect, Jingle, LoopingJingle, Music };

struct ClipOrder {
    std::string name;
    ClipKind kind = ClipKind::Effect;
    int mapIndex = -1;  // Music: the map row that names it
};

// Reads settings/BlockSettings.json and settings/LevelDesigner.json under `assetRoot`;
// throws engine::AssetError when either is missing or broken. Each name once.
std::vector<ClipOrder> CollectClips(const std::filesystem::path& assetRoot);

struct RenderedClip {
    std::vector<float> samples;  // interleaved
    int channels = 1;
};
RenderedClip RenderClip(const ClipOrder& order);

// Music and the ready jingle loop; everything else plays once.
bool Loops(ClipKind kind);

}  // namespace tools::sound
