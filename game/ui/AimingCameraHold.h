#pragma once
// Holds the field still under an aiming mouse. On the desktop the player points at a
// block and then presses; meanwhile the camera, following the falling ball, would scroll
// the field away under the pointer, and the press would miss. So while the mouse rests
// over a block (it moved within the last kAimSeconds, no button held), the camera's
// vertical follow is held. The hold ends when the mouse has been still for kAimSeconds,
// leaves the field or the window, after kMaxHoldSeconds (the ball is not held, so the
// camera must catch up with it), or when the press comes: the touch path then holds the
// camera itself for as long as a block is carried. After a hold the camera follows for
// at least kCooldownSeconds before it may be held again.
//
// Phones have no resting pointer: there it never holds anything. Main thread only.

#include "engine/scene/Component.h"

namespace Scripts::UI {

class AimingCameraHold : public engine::Component {
  public:
    static constexpr double kAimSeconds = 0.6;
    static constexpr double kMaxHoldSeconds = 2.0;
    static constexpr double kCooldownSeconds = 1.0;

    bool IsHolding() const { return _holding; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { Let(); }

  private:
    bool Aiming(double now) const;
    void Let();

    int _blockLayerMask = 0;
    bool _holding = false;
    double _heldSince = 0;
    double _letAt = -1e9;
};

}  // namespace Scripts::UI
