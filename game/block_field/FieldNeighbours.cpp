/*
 * Passes three of the block field's requests on to the ball manager and the hint coordinator,
 * fetching the singleton anew on each call.
 */
#include "game/block_field/FieldNeighbours.h"

#include "game/ball/BallManager.h"
#include "game/hints/HintCoordinator.h"

namespace Scripts::BlockSystem::FieldNeighbours {

void SetBallCameraMode(Player::CameraUpdateMode mode) {
    Player::BallManager::Instance().SetCurrentCameraUpdateMode(mode);
}

int BallRank() {
    return Player::BallManager::Instance().CurrentRank();
}

void RequestHint() {
    HintCoordinator::Instance().GetHintAsync();
}

}  // namespace Scripts::BlockSystem::FieldNeighbours
