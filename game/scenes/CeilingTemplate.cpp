/*
 * Builds the spiked ceiling and its animation in code, at a width of one unit. BuildCeiling keeps
 * the root inactive while it adds the collider, animator, slab, spikes and focus point, and then
 * wakes it. The root's y is the line of the spikes' tips, and the other heights are measured up
 * from there. The animator finds the spikes by their object name.
 */
#include "game/scenes/CeilingTemplate.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"

namespace Scenes {

namespace {

using Scripts::LevelSystem::Ceiling;

// In the ceiling's own units: one column wide before Init scales it.
constexpr float kThornsHeight = 0.25f;
constexpr float kBodyHeight = 3;
constexpr float kTremble = 0.02f;

// Two states switched by one bool. Idle has no clip, and Active loops a short up-and-down movement
// of the spikes' picture.
engine::AnimatorController CeilingController() {
    // The curve's target is the child named "Thorns", so renaming that object would stop the
    // trembling. Its y goes 0.125, 0.145, 0.125 in 0.2 seconds. The first and last keys match each
    // other and the resting height set in BuildThorns, so neither the loop nor its start makes a
    // jump.
    engine::AnimationCurve tremble{
        "Thorns",
        engine::AnimatedProperty::PositionY,
        engine::CurveInterpolation::Smooth,
        {{0, kThornsHeight / 2}, {0.1f, kThornsHeight / 2 + kTremble}, {0.2f, kThornsHeight / 2}}};
    engine::AnimationClip active{"CeilingActive", 0.2f, true, {tremble}};
    return {
        "Ceiling",
        {{"IsActive", engine::AnimatorParameterType::Bool, 0}},
        {{"Idle", "", 1}, {"Active", "CeilingActive", 1}},
        "Idle",
        {{"Idle", "Active", {{"IsActive", engine::AnimatorConditionMode::If, 0}}, false, 1, 0.1f},
         {"Active",
          "Idle",
          {{"IsActive", engine::AnimatorConditionMode::IfNot, 0}},
          false,
          1,
          0.1f}},
        {active},
    };
}

void BuildBody(engine::Transform& root) {
    engine::GameObject& body = engine::GameObject::Create("CeilingBody", &root);
    // The slab's centre is at 0.25 + 1.5 = 1.75, so it reaches from the top of the spikes at 0.25
    // up to 3.25. Its z of 0.1 puts it behind the spikes.
    body.transform().SetLocalPosition({0, kThornsHeight + kBodyHeight / 2, 0.1f});
    body.transform().SetLocalScale({1, kBodyHeight, 1});
    body.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::RenderAssets::Shared().GetMesh("quad"));
    body.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::RenderAssets::Shared().GetMaterial("mat_ceiling_meadow_caves"));
}

// The picture alone: the collider is on the root, so trembling moves what is seen and not what the
// ball touches.
engine::GameObject& BuildThorns(engine::Transform& root) {
    engine::GameObject& thorns = engine::GameObject::Create("Thorns", &root);
    thorns.SetLayer(Scripts::LevelSystem::EnsureCeilingLayer());
    thorns.transform().SetLocalPosition({0, kThornsHeight / 2, 0});
    auto& sprite = thorns.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite("ceiling_spikes");
    sprite.SetSize(engine::Vec2{1, kThornsHeight});
    return thorns;
}

}  // namespace

Ceiling& BuildCeiling(float startHeight) {
    engine::GameObject& root = engine::GameObject::Create("Ceiling");
    root.transform().SetPosition({0, startHeight, 0});
    root.SetActive(false);  // wired before it wakes, as a scene file would have it
    auto& ceiling = root.AddComponent<Ceiling>();
    // The spikes' collider sits on the ceiling's own object, so a contact's partner is
    // the ceiling itself.
    root.SetLayer(Scripts::LevelSystem::EnsureCeilingLayer());
    auto& spikes = root.AddComponent<engine::BoxCollider>();
    // Centred at half its height, the box reaches from y 0 to 0.25 and its lower face lies on the
    // root's y.
    spikes.SetCenter({0, kThornsHeight / 2, 0});
    spikes.SetSize({1, kThornsHeight, 1});
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(CeilingController());
    ceiling.animator = &animator;

    BuildBody(root.transform());
    ceiling.thorns = &BuildThorns(root.transform());
    engine::GameObject& focus = engine::GameObject::Create("FocusObject", &root.transform());
    // A world position, unlike the local ones of the other children. The root is at `startHeight`
    // and not yet scaled, so the focus point ends up kFocusHeight above it.
    focus.transform().SetPosition({0, startHeight + Ceiling::kFocusHeight, 0});
    ceiling.focusObject = &focus;
    // By now the animator, thorns and focus object are set, so the ceiling can wake with its
    // references in place.
    root.SetActive(true);
    return ceiling;
}

}  // namespace Scenes
