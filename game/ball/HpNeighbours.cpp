#include "game/ball/HpNeighbours.h"

#include "engine/core/Log.h"

namespace Scripts::Player::HpNeighbours {

// The game flow's level end, the field's area break and the camera's shake are built
// by their own systems; until they are here, each says so instead of passing silently.

void GameOver() {
    engine::Log::Warning("HpManager: no game flow to end the level");
}

void AreaBreak(int offset) {
    engine::Log::Warning("HpManager: no block field to clear " + std::to_string(offset) +
                         " rows below the centre");
}

void CameraShake(engine::Vec3) {
    engine::Log::Warning("HpManager: no camera shake");
}

}  // namespace Scripts::Player::HpNeighbours
