#pragma once
// The scene's ball and its ties to the rest of the level: its power comes from the gem
// gauge, and it says how it drives the camera.
//
// BallManager is the single place other systems ask for the ball's attack damage
// (CurrentRank) and the camera mode. The ball itself reads the mode from here, so the
// block field may switch it before and while the ball exists.

#include "engine/scene/GameObject.h"
#include "game/ball/CameraUpdateMode.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Player {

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

    // The ball's object, which the life-point display hangs under. The ball sets it when
    // it wakes; scenes without a ball leave it empty.
    engine::GameObject* BallObject() const { return _ballObject.Get(); }
    void SetBallObject(engine::GameObject* ball) { _ballObject = ball; }

    // Level setup, once, after the camera: attaches the gem gauge and puts the ball in
    // collision mode. `centerX` is the field's centre column, where the ball starts.
    void Init(GemSweeper* gemSweeper, float centerX);
    float StartX() const { return _startX; }

  private:
    engine::Ref<GemSweeper> _myGemSweeper;
    engine::Ref<engine::GameObject> _ballObject;
    CameraUpdateMode _currentCameraUpdateMode = CameraUpdateMode::Disable;
    float _startX = 0;
};

}  // namespace Scripts::Player
