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
#include "game/audio/GameClips.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockFieldScene.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/BlockParts.h"
#include "game/block_field/BlockSettings.h"
#include "game/block_field/PuzzleBlockSwiper.h"
#include "game/camera/CameraManager.h"
#include "game/scenes/BlockGoalTemplate.h"
#include "game/scenes/BlockTemplate.h"
#include "game/scenes/FieldTestSceneTouch.h"
#include "game/stage/LevelParameters.h"

namespace Scenes {

namespace {

using namespace Scripts;
using BlockSystem::BlockManager;

constexpr float kCameraDistance = 10;
constexpr float kBackgroundDepth = 5;

engine::Camera& BuildCamera(int width, float centerX) {
    engine::GameObject& object = engine::GameObject::Create("Main Camera");
    object.transform().SetPosition(
        {centerX, static_cast<float>(kFieldTestCenterRow), -kCameraDistance});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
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
    back.transform().SetLocalScale({static_cast<float>(width) + 1, 40, 1});
    back.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::RenderAssets::Shared().GetMesh("quad"));
    back.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::RenderAssets::Shared().GetMaterial(material));
}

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

void BuildEffects() {
    auto& effects = BlockEffectsManager::Instance();
    effects.linkEffect = &BuildBurst("LinkEffect", "mat_particle_spark", 0.18f, 2.5f);
    effects.breakEffect = &BuildBurst("BreakEffect", "mat_particle_square", 0.22f, 4);
    effects.breakEffect->Settings().shape = engine::ParticleShape::Point;
    effects.Init();
}

void BuildFieldTestScene() {
    const auto p = LevelSystem::ComputeLevelParameters(
        kFieldTestLevel, LevelSystem::LevelDesigner::Instance(), BlockSettings::Instance());
    LevelSystem::ConfigureBiomeUtility(p);
    const std::string& blockMaterial = p.map->blockMaterial;

    auto& cameraManager = CameraSystems::CameraManager::Instance();
    cameraManager.Init(p.columns.rangeL, p.columns.rangeR, static_cast<float>(p.floors.GoalRow()),
                       nullptr, nullptr);
    engine::Camera& camera = BuildCamera(p.width, cameraManager.CenterPositionX());
    BuildBackground(p.map->undergroundBackgroundMaterial, p.width, cameraManager.CenterPositionX());
    BuildTouchSurface();
    BuildEffects();

    const auto blockTemplate = MakeBlockTemplate(blockMaterial);
    BlockSystem::CheckBlockTemplate(blockTemplate);
    Mesh::BlockMeshManager::Instance().Init(blockTemplate);

    auto& field = engine::GameObject::Create("BlockManager").AddComponent<BlockManager>();
    field.blockTemplate = blockTemplate;
    field.goalBlockTemplate = MakeGoalBlockTemplate();
    field.centerObject = &camera.gameObject();
    field.blockSwiper = &Block::PuzzleBlockSwiper::Instance();
    field.switchBlockClip = engine::AudioClips::Load(Services::GameClips::BlockMove);
    field.rangeY = BlockSystem::kBlockFieldScene.rangeY;
    field.emptyRangeUp = BlockSystem::kBlockFieldScene.emptyRangeUp;
    field.emptyRangeDown = BlockSystem::kBlockFieldScene.emptyRangeDown;
    field.Init(engine::RenderAssets::Shared().GetMaterial(blockMaterial), p.width,
               p.floors.layerRange, p.floors.goalLayer, p.maxSelectableBlocks, p.firstBlockHardness,
               p.blockBaseHardness, true);
}

}  // namespace

void RegisterFieldTestScene() {
    engine::SceneRegistry::Register(kFieldTestScene, BuildFieldTestScene);
}

}  // namespace Scenes
