/*
 * Builds the list of clips to make and renders them one order at a time. CollectClips gathers
 * names from the fixed lists, the block settings and the level table, in that order, and Add drops
 * empty and repeated ones. RenderClip picks a generator by kind and name, then normalises by a
 * loudness measure that depends on whether the clip loops.
 */
#include "tools/audio/ClipCatalog.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Resources.h"
#include "game/audio/GameClips.h"
#include "game/blocks/BlockSettings.h"
#include "game/stage/LevelDesigner.h"
#include "tools/audio/Effects.h"
#include "tools/audio/Loudness.h"
#include "tools/audio/Music.h"

namespace tools::sound {

namespace {

// The first order for a name wins, with its kind and mapIndex. If maps 0 and 2 share a music clip,
// one order remains, with mapIndex 0.
void Add(std::vector<ClipOrder>& clips, ClipOrder order) {
    if (order.name.empty())
        return;
    const bool known = std::any_of(clips.begin(), clips.end(),
                                   [&order](const ClipOrder& c) { return c.name == order.name; });
    if (!known)
        clips.push_back(std::move(order));
}

// Cuts what is left after the sound has died away (below -60 dBFS), keeping a short fade.
void TrimTail(Mono& m) {
    std::size_t end = m.size();
    while (end > 0 && std::abs(m[end - 1]) < 0.001f)
        --end;
    // A fully silent clip arrives with end at 0 and keeps at most 10 ms. The min stops resize from
    // adding samples when the sound runs to the very end.
    m.resize(std::min(m.size(), end + Frames(0.01)));
    FadeEdges(m, 0.001, 0.01);
}

}  // namespace

bool Loops(ClipKind kind) {
    return kind == ClipKind::Music || kind == ClipKind::LoopingJingle;
}

std::vector<ClipOrder> CollectClips(const std::filesystem::path& assetRoot) {
    namespace clips = Scripts::Services::GameClips;
    std::vector<ClipOrder> out;
    for (std::string_view name : clips::kEffects)
        Add(out, {std::string(name), ClipKind::Effect});
    Add(out, {std::string(clips::ReadyJingle), ClipKind::LoopingJingle});
    Add(out, {std::string(clips::GameStartJingle), ClipKind::Jingle});
    Add(out, {std::string(clips::LevelCompleteJingle), ClipKind::Jingle});
    Add(out, {std::string(clips::GameOverJingle), ClipKind::Jingle});

    const auto blocks =
        engine::ReadAssetFile<BlockSettings>(assetRoot / "settings" / "BlockSettings.json");
    for (const std::string& name : blocks.BlockBreakClips())
        Add(out, {name, ClipKind::Effect});

    const auto table = engine::ReadAssetFile<Scripts::LevelSystem::LevelDesigner>(
        assetRoot / "settings" / "LevelDesigner.json");
    // The index is the row's position in the table, so rows skipped by Add do not shift the later
    // ones.
    for (std::size_t i = 0; i < table.Maps().size(); ++i)
        Add(out, {table.Maps()[i].bgmClip, ClipKind::Music, static_cast<int>(i)});
    return out;
}

RenderedClip RenderClip(const ClipOrder& order) {
    RenderedClip clip;
    if (order.kind == ClipKind::Effect) {
        Mono m = RenderEffect(order.name);
        // Trimmed before normalising, so the cut-off applies to the level the recipe produced.
        TrimTail(m);
        clip.samples = std::move(m);
        clip.channels = 1;
        Normalise(clip.samples, 1, kRate, LoudnessMeasure::MaxMomentary, kEffectLufs);
        return clip;
    }
    namespace clips = Scripts::Services::GameClips;
    // A Jingle is told apart by its name, and GameStartJingle is the fallback when neither tested
    // name matches.
    Stereo s = order.kind == ClipKind::Music
                   ? ComposeLoop(StyleForMusic(order.name, order.mapIndex))
               : order.kind == ClipKind::LoopingJingle    ? ReadyJingle()
               : order.name == clips::LevelCompleteJingle ? LevelCompleteJingle()
               : order.name == clips::GameOverJingle      ? GameOverJingle()
                                                          : GameStartJingle();
    clip.samples = s.Interleaved();
    clip.channels = 2;
    if (Loops(order.kind))
        Normalise(clip.samples, 2, kRate, LoudnessMeasure::Integrated, kMusicLufs, kPeakCeilingDb,
                  true);
    else
        Normalise(clip.samples, 2, kRate, LoudnessMeasure::MaxMomentary, kEffectLufs);
    return clip;
}

}  // namespace tools::sound
