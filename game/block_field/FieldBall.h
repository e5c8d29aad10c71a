#pragma once
// What the block field needs of the level's ball: where it is (gravity holds a block up
// over a ball lying on solid ground; the floor state follows its row), freezing it while
// a block is held, and its power (a tapped block takes a hit of it). The ball component
// implements it; the scene hands it to BlockManager::ball. Without one the field runs as
// if no ball were in play, and taps hit with power 1.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Scripts::BlockSystem {

class FieldBall : public engine::Component {
  public:
    engine::Vec3 FieldPosition() const { return transform().Position(); }
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool active) = 0;
    // The damage of one strike.
    virtual int StrikePower() const = 0;
};

}  // namespace Scripts::BlockSystem
