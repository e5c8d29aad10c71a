#include "game/ball/BallManager.h"

#include "game/ball/GemSweeper.h"

namespace Scripts::Player {

int BallManager::CurrentRank() const {
    if (const GemSweeper* sweeper = _myGemSweeper.Get())
        return sweeper->CurrentPower();
    return 1;
}

void BallManager::SetRank(int value) {
    if (GemSweeper* sweeper = _myGemSweeper.Get())
        sweeper->SetPower(value);
}

void BallManager::SetCurrentCameraUpdateMode(CameraUpdateMode mode) {
    if (mode == _currentCameraUpdateMode)
        return;
    _currentCameraUpdateMode = mode;
}

void BallManager::Init(GemSweeper* gemSweeper, float centerX) {
    _myGemSweeper = gemSweeper;
    _startX = centerX;
    SetCurrentCameraUpdateMode(CameraUpdateMode::Collision);
}

}  // namespace Scripts::Player
