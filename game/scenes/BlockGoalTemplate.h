#pragma once
// The goal block's template: one model as wide as a cell and a seventh of a cell tall,
// which the goal's set-up stretches by the field's width (so a field of seven columns
// gets a goal one row tall and as wide as the field). Collider on the "Block" layer with
// BlockTakeDamage, pivot, pickup offset, model and flash like every block; no quarters.

#include "engine/scene/Template.h"
#include "game/block_field/BossBlock.h"

namespace Scenes {

inline constexpr const char* kGoalBlockTemplateName = "GoalBlock";

engine::ComponentTemplate<Scripts::BlockSystem::BossBlock> MakeGoalBlockTemplate();

}  // namespace Scenes
