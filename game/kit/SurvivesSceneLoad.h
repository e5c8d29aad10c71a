#pragma once
// Keeps its object (and the tree it roots) alive across scene loads.

#include "engine/scene/Component.h"

namespace VelmoraKit::Common {

class SurvivesSceneLoad : public engine::Component {
  protected:
    void Awake() override;
};

}  // namespace VelmoraKit::Common
