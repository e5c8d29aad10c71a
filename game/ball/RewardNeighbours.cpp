#include "game/ball/RewardNeighbours.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Scripts::Player::RewardNeighbours {

// The game flow's level end and star, the field's area break and the camera's shake
// are built by their own systems; until they are here, each says so instead of
// passing silently.

void GameOver() {
    engine::Log::Warning("HpManager: no game flow to end the level");
}

void GetStar() {
    engine::Log::Warning("Star: no game flow to mark the star as won");
}

void AreaBreak(int offset) {
    engine::Log::Warning("HpManager: no block field to clear " + std::to_string(offset) +
                         " rows below the centre");
}

void CameraShake(engine::Vec3) {
    engine::Log::Warning("HpManager: no camera shake");
}

float BlackBoardZ() {
    const engine::GameObject* board = engine::World::Find("BlackBoard");
    return board ? board->transform().Position().z : 0.0f;
}

}  // namespace Scripts::Player::RewardNeighbours
