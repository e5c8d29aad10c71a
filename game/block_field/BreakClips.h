#pragma once
// The break sounds of the block settings, loaded once per run: biome b plays entry
// min(b, count - 1); no entries, no sound.

#include "engine/audio/AudioClip.h"

namespace Scripts::BlockSystem::BreakClips {

engine::AudioClipPtr For(int biome);

}  // namespace Scripts::BlockSystem::BreakClips
