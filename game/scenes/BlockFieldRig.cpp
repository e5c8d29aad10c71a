/*
 * Assembles two separate pieces of the block field. BuildBlockEffects makes two one-shot particle
 * systems and initialises their manager with them. BuildBlockField makes a BlockManager and fills
 * in its templates, centre, clip, ranges and ball, and returns it without calling Init, so the
 * caller can still set it up.
 */
#include "game/scenes/BlockFieldRig.h"

#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "game/audio/GameClips.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/BlockParts.h"
#include "game/scenes/BlockGoalTemplate.h"
#include "game/scenes/BlockTemplate.h"
#include "game/stage/BlockFieldScene.h"

namespace Scenes {

namespace {

engine::ParticleSystem& BuildBurst(const char* name, const char* material, float size,
                                   float speed) {
    engine::GameObject& object = engine::GameObject::Create(name);
    auto& system = object.AddComponent<engine::ParticleSystem>();
    auto& settings = system.Settings();
    settings.playOnAwake = false;
    settings.looping = false;
    settings.rateOverTime = 0;
    settings.startLifetime = {0.35f, 0.6f};
    settings.startSpeed = {speed * 0.5f, speed};
    settings.startSize = {size * 0.6f, size};
    settings.gravityModifier = 0.6f;
    settings.shape = engine::ParticleShape::Cone;
    settings.shapeRadius = 0.2f;
    settings.shapeAngle = 40;
    object.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(
        engine::RenderAssets::Shared().GetMaterial(material));
    return system;
}

}  // namespace

void BuildBlockEffects() {
    auto& effects = VelmoraKit::Common::AddManager<BlockEffectsManager>();
    effects.linkEffect = &BuildBurst("LinkEffect", "mat_particle_spark", 0.18f, 2.5f);
    effects.breakEffect = &BuildBurst("BreakEffect", "mat_particle_square", 0.22f, 4);
    // The break burst starts from a point in place of the cone that BuildBurst gives both systems.
    // The change, like both pointers, is made before Init, so the manager starts with finished
    // effects.
    effects.breakEffect->Settings().shape = engine::ParticleShape::Point;
    effects.Init();
}

Scripts::BlockSystem::BlockManager& BuildBlockField(const std::string& blockMaterial,
                                                    engine::GameObject& centerObject,
                                                    Scripts::BlockSystem::FieldBall* ball) {
    using namespace Scripts;
    // The mesh copies outlive the scene (they are remade from each level's template).
    if (!Mesh::BlockMeshManager::IsRegistered())
        VelmoraKit::Common::AddManager<Mesh::BlockMeshManager>();
    const auto blockTemplate = MakeBlockTemplate(blockMaterial);
    // The template is checked before the field is added, so the field is only ever handed one that
    // went through the check.
    BlockSystem::CheckBlockTemplate(blockTemplate);
    auto& field = VelmoraKit::Common::AddManager<BlockSystem::BlockManager>();
    field.blockTemplate = blockTemplate;
    field.goalBlockTemplate = MakeGoalBlockTemplate();
    // The field refers to the caller's object, not to a copy, so that object has to live for as
    // long as the field spawns around it.
    field.centerObject = &centerObject;
    field.switchBlockClip = engine::AudioClips::Load(Services::GameClips::BlockMove);
    field.rangeY = BlockSystem::kBlockFieldScene.rangeY;
    field.emptyRangeUp = BlockSystem::kBlockFieldScene.emptyRangeUp;
    field.emptyRangeDown = BlockSystem::kBlockFieldScene.emptyRangeDown;
    field.ball = ball;
    return field;
}

}  // namespace Scenes
