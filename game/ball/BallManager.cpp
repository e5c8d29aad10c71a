#include "game/ball/BallManager.h"

#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEffectsManager.h"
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
    if (engine::GameObject* ball = _ballObject.Get()) {
        engine::Vec3 at = ball->transform().Position();
        at.x = centerX;
        ball->transform().SetPosition(at);
    }
}

void BallManager::SetBall(Scripts::BlockSystem::FieldBall* ball) {
    _currentBall = ball;
    _ballObject = ball ? &ball->gameObject() : nullptr;
}

bool BallManager::BallEnable() const {
    const Scripts::BlockSystem::FieldBall* ball = _currentBall.Get();
    return ball && ball->IsActive();
}

void BallManager::SetBallEnable(bool enable) {
    if (Scripts::BlockSystem::FieldBall* ball = _currentBall.Get())
        ball->SetIsActive(enable);
}

void BallManager::BallDestroy() {
    engine::GameObject* ball = _ballObject.Get();
    if (!ball)
        return;
    const engine::Vec3 at = ball->transform().Position();
    SetBallEnable(false);
    ball->SetActive(false);
    BallEffectsManager::Instance().PlayBreakEffect(at);
    Scripts::Services::AudioManager::Instance().Play(ballBreakClip, 0.025f, ballBreakClipVolume, 1,
                                                     Scripts::Services::HapticType::LightImpact);
}

void BallManager::Complete() {
    if (engine::GameObject* ball = _ballObject.Get())
        if (auto* collider = ball->GetComponent<engine::Collider>())
            collider->SetEnabled(false);
    SetCurrentCameraUpdateMode(CameraUpdateMode::Disable);
}

}  // namespace Scripts::Player
