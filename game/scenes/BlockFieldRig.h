#pragma once
// The block field's scene objects: the link and break bursts with their manager, the
// block meshes' manager (kept across scene loads, made by the first scene that needs it),
// and the BlockManager with its template and sounds. The level setup (or a test scene)
// then calls Init.

#include <string>

namespace engine {
class GameObject;
}
namespace Scripts::BlockSystem {
class BlockManager;
class FieldBall;
}  // namespace Scripts::BlockSystem

namespace Scenes {

// Builds the bursts and hands them to the BlockEffectsManager (initialised).
void BuildBlockEffects();

// The field for blocks of `blockMaterial`, spawning around `centerObject`; `ball` may be
// null (a field without a ball in play).
Scripts::BlockSystem::BlockManager& BuildBlockField(const std::string& blockMaterial,
                                                    engine::GameObject& centerObject,
                                                    Scripts::BlockSystem::FieldBall* ball);

}  // namespace Scenes
