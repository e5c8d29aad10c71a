/*
 * Describes the goal block as a recipe: MakeGoalBlockTemplate wraps BuildGoal under a name, and
 * BuildGoal fills a given root. The root gets the BossBlock component, a collider child, and a
 * chain of pivot, pickup offset and model that ends in two quads; the component is then pointed at
 * those parts.
 */
#include "game/scenes/BlockGoalTemplate.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "game/audio/GameClips.h"
#include "game/block_field/BlockLayer.h"
#include "game/block_field/BlockTakeDamage.h"
#include "game/scenes/BlockTemplate.h"

namespace Scenes {

namespace {

using Scripts::BlockSystem::BossBlock;

// The model's height before the width stretch: one row on a field of seven columns.
constexpr float kModelHeight = 1.0f / 7.0f;

engine::GameObject& AddQuad(engine::GameObject& parent, const char* name,
                            engine::MaterialPtr material, float z) {
    engine::GameObject& quad = engine::GameObject::Create(name, &parent.transform());
    quad.transform().SetLocalPosition({0, 0, z});
    quad.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::RenderAssets::Shared().GetMesh("quad"));
    quad.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
    return quad;
}

void BuildGoal(engine::GameObject& root) {
    auto& goal = root.AddComponent<BossBlock>();
    goal.thisIsGoal = true;

    engine::GameObject& collider = engine::GameObject::Create("Collider", &root.transform());
    collider.SetLayer(Scripts::BlockSystem::EnsureBlockLayer());
    // The collider hangs from the root and not from the scaled model, so it carries the height
    // itself. It must keep the model's 1 by 1/7, or hits would no longer match the picture.
    collider.AddComponent<engine::BoxCollider>().SetSize({1, kModelHeight, 1});
    // The damage component sits on the collider's object while the BossBlock is on the root, so it
    // needs this link to reach its block.
    collider.AddComponent<Scripts::BlockSystem::BlockTakeDamage>().block = &goal;

    engine::GameObject& pivot = engine::GameObject::Create("Pivot", &root.transform());
    engine::GameObject& offset = engine::GameObject::Create("PickupOffset", &pivot.transform());
    engine::GameObject& model = engine::GameObject::Create("BlockModel", &offset.transform());
    // The scale is set on the model, so the face and the flash inherit the same size.
    model.transform().SetLocalScale({1, kModelHeight, 1});
    goal.pivot = &pivot;
    goal.pickupOffset = &offset;
    goal.blockModel = &model;
    AddQuad(model, "Goal", engine::RenderAssets::Shared().GetMaterial("mat_goal_block"), 0);
    // The flash lies 0.02 off the goal's face so that the two quads do not share a plane. It
    // starts hidden, and the goal keeps a pointer to it.
    engine::GameObject& flash = AddQuad(model, "Flash", BlockFlashMaterial(), -0.02f);
    flash.SetActive(false);
    goal.flashObject = &flash;

    using namespace Scripts::Services;
    goal.hitClip = engine::AudioClips::Load(GameClips::BlockHit);
    goal.correctClip = engine::AudioClips::Load(GameClips::StarGet);
}

}  // namespace

engine::ComponentTemplate<BossBlock> MakeGoalBlockTemplate() {
    return engine::ComponentTemplate<BossBlock>(kGoalBlockTemplateName, BuildGoal);
}

}  // namespace Scenes
