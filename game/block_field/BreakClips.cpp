/*
 * Loads the clips named in the block settings on first use and picks one by biome. The list is
 * never changed afterwards, so the spans handed out stay valid.
 */
#include "game/block_field/BreakClips.h"

#include <algorithm>
#include <vector>

#include "game/blocks/BlockSettings.h"

namespace Scripts::BlockSystem::BreakClips {

std::span<const engine::AudioClipPtr> All() {
    static const std::vector<engine::AudioClipPtr> clips = [] {
        std::vector<engine::AudioClipPtr> loaded;
        for (const std::string& name : BlockSettings::Instance().BlockBreakClips())
            loaded.push_back(engine::AudioClips::Load(name));
        return loaded;
    }();
    return clips;
}

engine::AudioClipPtr For(int biome) {
    const std::span<const engine::AudioClipPtr> clips = All();
    if (clips.empty())
        return nullptr;
    // The empty test has to come first, because clamping needs last to be at least 0. With 5
    // clips, biome 7 gets entry 4 and biome -1 gets entry 0.
    const int last = static_cast<int>(clips.size()) - 1;
    return clips[static_cast<std::size_t>(std::clamp(biome, 0, last))];
}

}  // namespace Scripts::BlockSystem::BreakClips
