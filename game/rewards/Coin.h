#pragma once
// A collectable coin: touched by the player or run into, it turns into one coin
// particle and goes back to the pool.

#include "engine/scene/Component.h"

namespace Scripts::Player {

class Coin : public engine::Component {
  public:
    void Get();

  protected:
    void OnTriggerEnter(engine::Component& other) override;
};

}  // namespace Scripts::Player
