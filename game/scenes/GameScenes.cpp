#include "game/scenes/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/CameraRigScene.h"
#include "game/scenes/FieldTestScene.h"
#include "game/scenes/RewardPreviewScene.h"

namespace Scenes {

namespace {

void BuildGameScene() {
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
}

}  // namespace

void RegisterGameScenes() {
    RegisterSceneChangerTemplate();
    engine::SceneRegistry::Register(kBootScene, BuildBootScene);
    engine::SceneRegistry::Register(kGameScene, BuildGameScene);
    RegisterRewardScenes();
    RegisterCameraRigScene();
    RegisterFieldTestScene();
}

}  // namespace Scenes
