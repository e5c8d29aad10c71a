/*
 * Passes the rewards' requests on to the game flow, block field and camera. Calls for the game
 * flow look it up in the scene each time, so nothing is cached across scene changes.
 */
#include "game/ball/RewardNeighbours.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/block_field/BlockManager.h"
#include "game/camera/CameraManager.h"
#include "game/game_flow/SceneProgressManager.h"

namespace Scripts::Player::RewardNeighbours {

using Main::Scripts::System::SceneProgressManager;

namespace {
// The scene's game flow, without making one: making one sets a whole level up.
SceneProgressManager* Flow(const char* asker) {
    // Null when the scene has none; the warning names the asker, and the callers then do nothing.
    SceneProgressManager* flow = engine::World::FindObjectOfType<SceneProgressManager>(true);
    if (!flow)
        engine::Log::Warning(std::string(asker) + ": no game flow in this scene");
    return flow;
}
}  // namespace

void GameOver() {
    if (SceneProgressManager* flow = Flow("HpManager"))
        flow->GameOver();
}

void GetStar() {
    if (SceneProgressManager* flow = Flow("Star"))
        flow->GetStar();
}

void AreaBreak(int offset) {
    // Breaks the blocks in rows above the field's centre row minus offset.
    Scripts::BlockSystem::BlockManager::Instance().AreaBreak(offset);
}

void CameraShake(engine::Vec3 impulse) {
    Scripts::CameraSystems::CameraManager::Instance().CameraShake(impulse);
}

float BlackBoardZ() {
    // Searched directly and not through Flow, so a scene without a game flow gives 0 with no
    // warning.
    const SceneProgressManager* flow = engine::World::FindObjectOfType<SceneProgressManager>(true);
    const engine::Transform* board = flow ? flow->BlackBoard() : nullptr;
    return board ? board->Position().z : 0.0f;
}

}  // namespace Scripts::Player::RewardNeighbours
