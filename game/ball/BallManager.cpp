#include "game/ball/BallManager.h"

#include "engine/scene/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/ball/Ball.h"
#include "game/ball/BallEffectsManager.h"
#include "game/ball/GemSweeper.h"

namespace Scripts::Player {

namespace {
constexpr float kBreakRepeatLimit = 0.025f;
}

bool BallManager::BallEnable() const {
    const Ball* ball = currentBall.Get();
    return ball && ball->IsActive();
}

void BallManager::SetBallEnable(bool enable) {
    if (Ball* ball = currentBall.Get())
        ball->SetIsActive(enable);
}

engine::GameObject* BallManager::BallObject() const {
    if (const Ball* ball = currentBall.Get())
        return &ball->gameObject();
    return _ballObject.Get();
}

int BallManager::CurrentRank() const {
    if (const GemSweeper* sweeper = _myGemSweeper.Get())
        return sweeper->CurrentPower();
    return 1;
}

void BallManager::SetRank(int value) {
    if (GemSweeper* sweeper = _myGemSweeper.Get())
        sweeper->SetPower(value);
}

CameraUpdateMode BallManager::CurrentCameraUpdateMode() const {
    if (const Ball* ball = currentBall.Get())
        return ball->CurrentCameraUpdateMode();
    return _currentCameraUpdateMode;
}

void BallManager::SetCurrentCameraUpdateMode(CameraUpdateMode mode) {
    _currentCameraUpdateMode = mode;
    if (Ball* ball = currentBall.Get())
        ball->SetCurrentCameraUpdateMode(mode);
}

void BallManager::Init(GemSweeper* gemSweeper, float centerX) {
    _myGemSweeper = gemSweeper;
    _startX = centerX;
    SetBallEnable(false);
    SetCurrentCameraUpdateMode(CameraUpdateMode::Collision);
    if (Ball* ball = currentBall.Get()) {
        engine::Vec3 at = ball->transform().Position();
        ball->SetPosition({centerX, at.y, at.z});
    }
}

void BallManager::BallDestroy() {
    Ball* ball = currentBall.Get();
    if (!ball)
        return;
    ball->SetIsActive(false);
    ball->gameObject().SetActive(false);
    BallEffectsManager::Instance().PlayBreakEffect(ball->EffectPoint());
    Services::AudioManager::Instance().Play(ballBreakClip, kBreakRepeatLimit, ballBreakClipVolume,
                                            1, Services::HapticType::LightImpact);
}

void BallManager::Complete() {
    if (Ball* ball = currentBall.Get())
        ball->Complete();
}

}  // namespace Scripts::Player
