/*
 * Registers a viewing scene that puts the real camera rig and ceiling over a grid of plain
 * sprites. The builder makes the rig, fits it to the field's width, adds the ceiling as a further
 * camera target and then lays out the cells. No block field or level flow is built.
 */
#include "game/scenes/CameraRigScene.h"

#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/CameraRig.h"
#include "game/scenes/CeilingTemplate.h"
#include "game/scenes/SceneBasics.h"

namespace Scenes {

namespace {

// The columns left and right of the middle one: 3 + 1 + 3 gives seven, at x -3 to 3.
constexpr int kWidthL = 3;
constexpr int kWidthR = 3;
constexpr int kRows = 12;

// Gold-block pictures where the field's cells are, so the framing can be judged.
void BuildStandInCells() {
    // Rows go down from the surface, so 12 rows take y 0 to -11 and make 84 cells in all.
    for (int y = 0; y > -kRows; --y)
        for (int x = -kWidthL; x <= kWidthR; ++x) {
            engine::GameObject& cell = engine::GameObject::Create("Cell");
            cell.transform().SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
            auto& sprite = cell.AddComponent<engine::SpriteRenderer>();
            sprite.SetSprite("goal_block");
            sprite.SetSize(engine::Vec2{0.9f, 0.9f});
        }
}

void BuildCameraRigScene() {
    AddSceneBasics();
    CameraRig rig = BuildCameraRig();
    auto& assets = engine::RenderAssets::Shared();
    rig.manager->Init(kWidthL, kWidthR, -40, assets.GetMaterial("mat_underground_magma_core"),
                      assets.GetMaterial("mat_wall_magma_core"));
    // The ceiling is built one column wide, so it needs the same widths as the rig to cover the
    // same field.
    auto& ceiling = Scripts::LevelSystem::Ceiling::Register(BuildCeiling());
    ceiling.Init(kWidthL, kWidthR, 0.3f, 1);
    rig.manager->AddTarget(ceiling.transform(), 0, 1, 0.1f);
    BuildStandInCells();
}

}  // namespace

void RegisterCameraRigScene() {
    engine::SceneRegistry::Register(kCameraRigScene, BuildCameraRigScene);
}

}  // namespace Scenes
