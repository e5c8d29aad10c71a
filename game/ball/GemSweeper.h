#pragma once
// The gem counter: the experience gathered towards the next power level, and the power
// itself, which is the ball's attack damage per strike.

#include "engine/scene/Component.h"

namespace Scripts::Player {

class GemSweeper : public engine::Component {
  public:
    // The ball's attack damage; 1 or more.
    int CurrentPower() const { return _currentPower; }
    // Sets the power at once (the debug panel's way in). Values below 1 become 1.
    void SetPower(int value);

  private:
    int _currentPower = 1;
};

}  // namespace Scripts::Player
