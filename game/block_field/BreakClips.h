#pragma once
// The break sounds of the block settings, loaded once per run: biome b plays entry
// min(b, count - 1); no entries, no sound.

#include <span>

#include "engine/audio/AudioClip.h"

namespace Scripts::BlockSystem::BreakClips {

engine::AudioClipPtr For(int biome);
// Every entry, in order.
std::span<const engine::AudioClipPtr> All();

}  // namespace Scripts::BlockSystem::BreakClips
