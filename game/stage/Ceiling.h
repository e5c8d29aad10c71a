#pragma once
// The spiked ceiling that creeps down the stage from above. While active and not paused
// it descends at a speed that grows with the floor the ball has reached, crushing the
// row just below each row it enters; a touch of its spikes costs life points and pauses
// it; once it is below the ball the game is over. With a damage of 0 (the first levels)
// its spikes are hidden and it never moves.
//
// One world unit per row, heights growing upward. A per-scene singleton; main thread.

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::LevelSystem {

class Ceiling : public VelmoraKit::Common::MonoSingleton<Ceiling> {
  public:
    // --- scene references ---
    engine::Ref<engine::Animator> animator;

    bool IsActive() const { return _isActive; }
    // Also sets the animator's "IsActive" bool.
    void SetIsActive(bool active);

    // The ball reached a new deepest row on this floor: 1 % faster per floor with the
    // table's default acceleration.
    void SetSpeedFromLayer(int layer);
    float FallSpeedRate() const { return _fallSpeedRate; }

  private:
    float _fallSpeedRate = 1;
    bool _isActive = false;
};

}  // namespace Scripts::LevelSystem
