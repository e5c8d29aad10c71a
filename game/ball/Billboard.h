#pragma once
// Turns its object to face away from the main camera after each frame's updates (its
// forward axis points from the camera to it), optionally upright.

#include "engine/scene/Component.h"

namespace Scripts::Player {

class Billboard : public engine::Component {
  public:
    bool lockYAxis = false;

    // One turn toward the camera; LateUpdate calls it.
    void Face();

  protected:
    void LateUpdate() override { Face(); }
};

}  // namespace Scripts::Player
