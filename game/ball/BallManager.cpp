#include "game/ball/BallManager.h"

#include "game/ball/GemSweeper.h"
#include "game/camera/CameraManager.h"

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
    // Following every frame the camera looks ahead below the ball; otherwise it eases
    // after the contact points.
    const auto framing = Scripts::CameraSystems::CameraManager::FramingFor(mode);
    Scripts::CameraSystems::CameraManager::Instance().SetOffset(framing.offset, framing.damping);
}

void BallManager::Init(GemSweeper* gemSweeper, float centerX) {
    _myGemSweeper = gemSweeper;
    _startX = centerX;
    SetCurrentCameraUpdateMode(CameraUpdateMode::Collision);
}

}  // namespace Scripts::Player
