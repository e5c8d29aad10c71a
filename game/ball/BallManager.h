#pragma once
// The scene's ball and its ties to the rest of the level: its power comes from the gem
// gauge, and it says how it drives the camera.
//
// BallManager is the single place other systems ask for the ball's attack damage
// (CurrentRank) and the camera mode. The ball itself reads the mode from here, so the
// block field may switch it before and while the ball exists. The ball component itself
// (its motion and strikes) registers its object with SetBallObject; what needs only the
// object (the burst, the collider, the start column) is done here.

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "game/block_field/FieldBall.h"
#include "game/block_field/FieldEvents.h"
#include "game/camera/CameraUpdateMode.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Player {

class Ball;
class GemSweeper;

class BallManager : public VelmoraKit::Common::MonoSingleton<BallManager> {
  public:
    // The gem gauge's power level, or 1 while no gauge is attached (or it is gone).
    int CurrentRank() const;
    // Sets the power on the attached gauge; without a gauge it does nothing.
    void SetRank(int value);

    CameraUpdateMode CurrentCameraUpdateMode() const { return _currentCameraUpdateMode; }
    // Writing another value moves the camera's framing offset and damping to the mode's
    // (CameraManager::FramingFor); writing the current value does nothing.
    void SetCurrentCameraUpdateMode(CameraUpdateMode mode);
    // Follows the field's news of the ball's floor for as long as this manager lives: in
    // the open band between floors the camera follows the ball every frame, elsewhere
    // after its contacts.
    void FollowField(const Scripts::BlockSystem::FieldEvents& field);

    // The ball's object, which the life-point display hangs under. The ball sets it when
    // it wakes; scenes without a ball leave it empty.
    engine::GameObject* BallObject() const { return _ballObject.Get(); }
    void SetBallObject(engine::GameObject* ball) { _ballObject = ball; }
    // The ball component (it moves, collides and freezes); also sets the ball's object.
    void SetBall(Scripts::BlockSystem::FieldBall* ball);
    Scripts::BlockSystem::FieldBall* CurrentFieldBall() const { return _currentBall.Get(); }
    // The ball component with its settings; null while the ball is a stand-in.
    Ball* CurrentBall() const;
    // The ball's IsActive; false, and writes ignored, without a ball component.
    bool BallEnable() const;
    void SetBallEnable(bool enable);

    // Level setup, once, after the camera: attaches the gem gauge, freezes the ball, puts
    // it in collision mode and moves the ball's object to x = centerX (the field's centre
    // line), keeping its y and z.
    void Init(GemSweeper* gemSweeper, float centerX);
    float StartX() const { return _startX; }

    // Game over: the ball bursts. Its object is hidden (so it stops moving and
    // colliding), the full break burst plays where it was, and the break sound.
    void BallDestroy();
    // The goal is reached: the ball's collider goes off and it no longer drives the
    // camera.
    void Complete();

    // --- scene settings ---
    engine::AudioClipPtr ballBreakClip;
    float ballBreakClipVolume = 1;

  private:
    engine::Ref<GemSweeper> _myGemSweeper;
    engine::Ref<engine::GameObject> _ballObject;
    engine::Ref<Scripts::BlockSystem::FieldBall> _currentBall;
    CameraUpdateMode _currentCameraUpdateMode = CameraUpdateMode::Disable;
    float _startX = 0;
};

}  // namespace Scripts::Player
