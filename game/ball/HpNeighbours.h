#pragma once
// The life points' calls into the systems around them: the end of the level, the
// clearing of the blocks around the ball, the camera's shake. One place, so the hearts'
// own file reads as rules; each says what it does while its system is not in the build.

#include "engine/core/Math.h"

namespace Scripts::Player::HpNeighbours {

void GameOver();
void AreaBreak(int offset);
void CameraShake(engine::Vec3 impulse);

}  // namespace Scripts::Player::HpNeighbours
