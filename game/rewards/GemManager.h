#pragma once
// Emits the gem particles of broken blocks; the gem counter's attractor draws them to
// the gauge, and each one that arrives is a point of experience.

#include "engine/particles/ParticleSystem.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Player {

class GemManager : public VelmoraKit::Common::MonoSingleton<GemManager> {
  public:
    engine::Ref<engine::ParticleSystem> gemEffects;

    // Moves the gem system to pos and emits emitCount gems (0 or less: none).
    void PlayEffect(engine::Vec3 pos, int emitCount);
};

}  // namespace Scripts::Player
