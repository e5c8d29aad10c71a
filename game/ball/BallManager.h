#pragma once
// The scene's ball and its ties to the rest of the level: its power comes from the gem
// gauge, and the game flow freezes, finishes and bursts it through here.
//
// BallManager is the single place other systems ask for the ball's attack damage
// (CurrentRank) and its camera mode. Without a ball (a field test scene) the camera mode
// is kept here, so the block field may switch it all the same.

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/ball/CameraUpdateMode.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Player {

class Ball;
class GemSweeper;

class BallManager : public VelmoraKit::Common::MonoSingleton<BallManager> {
  public:
    engine::AudioClipPtr ballBreakClip;
    float ballBreakClipVolume = 1;
    engine::Ref<Ball> currentBall;  // set by the scene

    Ball* CurrentBall() const { return currentBall.Get(); }
    // The ball's IsActive; false without a ball.
    bool BallEnable() const;
    void SetBallEnable(bool enable);

    // The gem gauge's power level, or 1 while no gauge is attached (or it is gone).
    int CurrentRank() const;
    // Sets the power on the attached gauge; without a gauge it does nothing.
    void SetRank(int value);

    CameraUpdateMode CurrentCameraUpdateMode() const;
    // Writing the current value does nothing.
    void SetCurrentCameraUpdateMode(CameraUpdateMode mode);

    // The ball's object, which the life-point display hangs under: the current ball's,
    // or one set by hand in scenes without a Ball.
    engine::GameObject* BallObject() const;
    void SetBallObject(engine::GameObject* ball) { _ballObject = ball; }

    // Level setup, once, after the camera: attaches the gem gauge, freezes the ball in
    // collision mode and puts it on the field's centre column.
    void Init(GemSweeper* gemSweeper, float centerX);
    float StartX() const { return _startX; }

    // Game over: the ball bursts.
    void BallDestroy();
    // The goal is reached.
    void Complete();

  private:
    engine::Ref<GemSweeper> _myGemSweeper;
    engine::Ref<engine::GameObject> _ballObject;
    CameraUpdateMode _currentCameraUpdateMode = CameraUpdateMode::Disable;
    float _startX = 0;
};

}  // namespace Scripts::Player
