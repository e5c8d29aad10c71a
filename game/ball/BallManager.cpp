/*
 * Holds the level's references to the ball and gem gauge and passes calls on to them. The ball
 * registers through SetBall, then Init freezes and places it; field events switch the camera mode
 * while it plays, and BallDestroy or Complete ends its part. The references may be empty, so each
 * use checks them first.
 */
#include "game/ball/BallManager.h"

#include "game/ball/Ball.h"

#include "engine/physics/Collider.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEffectsManager.h"
#include "game/camera/CameraManager.h"
#include "game/rewards/GemSweeper.h"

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
    // Stored even when there is no camera manager. A later call with the same mode returns early
    // and does not send the framing again, so the camera should exist first.
    _currentCameraUpdateMode = mode;
    // Following every frame the camera looks ahead below the ball; otherwise it eases
    // after the contact points.
    const auto framing = Scripts::CameraSystems::CameraManager::FramingFor(mode);
    if (auto* camera = Scripts::CameraSystems::CameraManager::Instance())
        camera->SetOffset(framing.offset, framing.damping);
}

void BallManager::FollowField(const Scripts::BlockSystem::FieldEvents& field) {
    field.OnBallFloor()
        .Subscribe([this](const Scripts::BlockSystem::BallFloor& floor) {
            // The subscription is tied to this manager because the handler captures this.
            SetCurrentCameraUpdateMode(floor.inOpenBand ? CameraUpdateMode::Always
                                                        : CameraUpdateMode::Collision);
        })
        .AddTo(*this);
}

// The ball must already be registered: without it the freeze and the move are skipped, though the
// mode and StartX are still set.
void BallManager::Init(GemSweeper* gemSweeper, float centerX) {
    _myGemSweeper = gemSweeper;
    _startX = centerX;
    SetBallEnable(false);
    SetCurrentCameraUpdateMode(CameraUpdateMode::Collision);
    if (engine::GameObject* ball = _ballObject.Get()) {
        engine::Vec3 at = ball->transform().Position();
        at.x = centerX;
        ball->transform().SetPosition(at);
    }
}

void BallManager::SetBall(Scripts::BlockSystem::FieldBall* ball) {
    _currentBall = ball;
    // Both references change together, so passing null clears the object as well.
    _ballObject = ball ? &ball->gameObject() : nullptr;
}

Ball* BallManager::CurrentBall() const {
    // Null both when no ball is set and when the field ball is of another type.
    return dynamic_cast<Ball*>(_currentBall.Get());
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
    const Ball* component = CurrentBall();
    // The burst point is read before the object is hidden; without a Ball component the object's
    // own position serves.
    const engine::Vec3 at = component ? component->EffectPoint() : ball->transform().Position();
    SetBallEnable(false);
    ball->SetActive(false);
    if (auto* effects = BallEffectsManager::Instance())
        effects->PlayBreakEffect(at);
    if (auto* audio = Scripts::Services::AudioManager::Instance())
        audio->Play(ballBreakClip, 0.025f, ballBreakClipVolume, 1,
                    Scripts::Services::HapticType::LightImpact);
}

void BallManager::Complete() {
    if (engine::GameObject* ball = _ballObject.Get())
        if (auto* collider = ball->GetComponent<engine::Collider>())
            collider->SetEnabled(false);
    SetCurrentCameraUpdateMode(CameraUpdateMode::Disable);
}

}  // namespace Scripts::Player
