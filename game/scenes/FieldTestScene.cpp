/*
 * Builds a scene around one level's block field, seen by a still camera. The computed level
 * parameters drive nearly everything: the columns set the camera's centre and the ceiling's range,
 * the map names the materials, and the field is initialised from the whole set at the very end.
 * The order matters: the camera manager is initialised before its centre is read, and the field is
 * built before its template is handed to the mesh manager.
 */
#include "game/scenes/FieldTestScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioSetup.h"
#include "game/audio/GameClips.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/BlockParts.h"
#include "game/block_field/PuzzleBlockSwiper.h"
#include "game/blocks/BlockSettings.h"
#include "game/camera/CameraManager.h"
#include "game/scenes/BlockFieldRig.h"
#include "game/scenes/BlockGoalTemplate.h"
#include "game/scenes/BlockTemplate.h"
#include "game/scenes/CeilingTemplate.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/TouchSurface.h"
#include "game/stage/BlockFieldScene.h"
#include "game/stage/LevelParameters.h"

namespace Scenes {

namespace {

using namespace Scripts;
using BlockSystem::BlockManager;

// Both are distances along z from 0: the camera stands at -10 and the backdrop at 5, so 15 units
// lie between them.
constexpr float kCameraDistance = 10;
constexpr float kBackgroundDepth = 5;

engine::Camera& BuildCamera(int width, float centerX) {
    engine::GameObject& object = engine::GameObject::Create("Main Camera");
    object.transform().SetPosition(
        {centerX, static_cast<float>(kFieldTestCenterRow), -kCameraDistance});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    // The orthographic size is half the view's height, so the half width wanted is divided by the
    // aspect. For 7 columns on a 720 x 1280 screen the aspect is 0.5625 and the size (3.5 + 0.5) /
    // 0.5625, about 7.1. The casts avoid integer division, and the lower limits of 1 and 0.1 keep
    // a zero-height or extremely narrow screen from dividing by zero or blowing up the size.
    const float aspect = static_cast<float>(engine::Screen::Width()) /
                         static_cast<float>(std::max(engine::Screen::Height(), 1));
    // The field plus half a cell of margin on each side fills the width.
    camera.SetOrthographicSize((static_cast<float>(width) * 0.5f + 0.5f) / std::max(aspect, 0.1f));
    camera.SetBackgroundColor({0.06f, 0.05f, 0.09f, 1});
    return camera;
}

void BuildBackground(const std::string& material, int width, float centerX) {
    engine::GameObject& back = engine::GameObject::Create("Background");
    back.transform().SetPosition(
        {centerX, static_cast<float>(kFieldTestCenterRow), kBackgroundDepth});
    // One unit wider than the field, matching the half cell of margin the camera shows on each
    // side.
    back.transform().SetLocalScale({static_cast<float>(width) + 1, 40, 1});
    back.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::RenderAssets::Shared().GetMesh("quad"));
    back.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::RenderAssets::Shared().GetMaterial(material));
}

void BuildFieldTestScene() {
    const auto p = LevelSystem::ComputeLevelParameters(
        kFieldTestLevel, LevelSystem::LevelDesigner::Instance(), BlockSettings::Instance());
    LevelSystem::ConfigureBiomeUtility(p);
    // A reference into the level's map data, reached through `p`, which stays alive until the
    // builder returns.
    const std::string& blockMaterial = p.map->blockMaterial;

    AddSceneBasics();
    Services::AddAudioManager(engine::GameObject::Create("AudioManager"));
    // A camera manager without a rig: the field asks it for the column centre only.
    auto& cameraManager = VelmoraKit::Common::AddManager<CameraSystems::CameraManager>();
    // Has to come before BuildCamera and BuildBackground, which are both given the centre this
    // range produces.
    cameraManager.Init(p.columns.rangeL, p.columns.rangeR, static_cast<float>(p.floors.GoalRow()),
                       nullptr, nullptr);
    engine::Camera& camera = BuildCamera(p.width, cameraManager.CenterPositionX());
    BuildBackground(p.map->undergroundBackgroundMaterial, p.width, cameraManager.CenterPositionX());
    BuildTouchSurface();
    BuildBlockEffects();
    // The field freezes a ceiling while a block is held; this one never moves (no damage)
    // and stands out of view above the surface.
    LevelSystem::Ceiling::Register(BuildCeiling()).Init(p.columns.rangeL, p.columns.rangeR, 0, 0);

    auto& field = BuildBlockField(blockMaterial, camera.gameObject(), nullptr);
    // The base template is available only once the field is built, hence after BuildBlockField;
    // the meshes are set up from it before field.Init. Without a mesh manager the step is skipped.
    if (auto* meshes = Mesh::BlockMeshManager::Instance())
        meshes->Init(field.BaseBlockTemplate());
    field.Init(p);
}

}  // namespace

void RegisterFieldTestScene() {
    engine::SceneRegistry::Register(kFieldTestScene, BuildFieldTestScene);
}

}  // namespace Scenes
