#pragma once
// Plays a particle system on request, for animation events and scene bindings (the
// result screen's burst when the star lands). Without a system it logs a warning.

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Scripts::UI {

class ParticleTrigger : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> particleSystemToPlay;

    void PlayParticle();
};

}  // namespace Scripts::UI
