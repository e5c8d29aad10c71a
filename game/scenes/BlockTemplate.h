#pragma once
// The block template of the game scene, built from the generated art: the collider on
// the "Block" layer with BlockTakeDamage, the pivot with the pickup offset and the model,
// the model's four quarter pieces in their edged and joined variants, the flash, and the
// hit-point text. Instances are named "PuzzleBlock", which is what the pool keys on.

#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Template.h"
#include "game/block_field/PuzzleBlock.h"

namespace Scenes {

inline constexpr const char* kBlockTemplateName = "PuzzleBlock";

// The white, half-transparent flash a hit shows over a block.
engine::MaterialPtr BlockFlashMaterial();

// `blockMaterial`: the map's block material (the atlas). The clips are the game's own.
engine::ComponentTemplate<Scripts::BlockSystem::PuzzleBlock> MakeBlockTemplate(
    const std::string& blockMaterial);

}  // namespace Scenes
