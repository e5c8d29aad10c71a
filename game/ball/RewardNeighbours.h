#pragma once
// The rewards' calls into the systems around them: the end of the level, the level's
// star, the clearing of the blocks around the ball, the camera's shake, the depth of
// the game flow's backdrop. One place, so the rewards' own files read as rules.

#include "engine/core/Math.h"

namespace Scripts::Player::RewardNeighbours {

void GameOver();
// Marks the level's star as won.
void GetStar();
void AreaBreak(int offset);
void CameraShake(engine::Vec3 impulse);
// z of the game flow's "BlackBoard" object; 0 without one.
float BlackBoardZ();

}  // namespace Scripts::Player::RewardNeighbours
