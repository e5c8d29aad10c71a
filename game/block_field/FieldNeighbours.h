#pragma once
// The block field's calls into the systems around it: the camera (its column centre and
// vertical follow), the ceiling (frozen while a block is held, faster with depth), the
// ball manager (power and camera mode) and the hint coordinator. One place, so the
// field's own files read as rules.

#include "game/ball/CameraUpdateMode.h"

namespace Scripts::BlockSystem::FieldNeighbours {

float CameraCenterPositionX();
void SetCameraFollow(bool active);
void SetCeilingActive(bool active);
void SetCeilingSpeedFromLayer(int layer);
void SetBallCameraMode(Player::CameraUpdateMode mode);
int BallRank();
void RequestHint();

}  // namespace Scripts::BlockSystem::FieldNeighbours
