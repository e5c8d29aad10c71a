/*
 * Registers the scene builders by name, boot scene before game scene, once the scene changer's
 * template is set up.
 */
#include "game/scenes/GameScenes.h"

#include "engine/scene/SceneManager.h"
#include "game/scenes/AdsUi.h"
#include "game/scenes/BlockScene.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/CameraRigScene.h"
#include "game/scenes/DebugTools.h"
#include "game/scenes/FieldTestScene.h"
#include "game/scenes/RewardPreviewScene.h"
#include "game/scenes/StockTestScene.h"

namespace Scenes {

void RegisterGameScenes() {
    RegisterSceneChangerTemplate();
    engine::SceneRegistry::Register(kBootScene, BuildBootScene);
    engine::SceneRegistry::Register(kGameScene, BuildBlockScene);
    RegisterFieldTestScene();
    RegisterCameraRigScene();
    RegisterRewardScenes();
    RegisterStockTestScene();
    RegisterAdPreviewScenes();
    // Has to happen before any scene loads, since the start-up hangs on the next scene change.
    ArrangeDebugStartup();
}

}  // namespace Scenes
