/*
 * Looks the reference up at each call, so a system destroyed since is reported like one never set.
 */
#include "game/ui/ParticleTrigger.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Scripts::UI {

void ParticleTrigger::PlayParticle() {
    if (engine::ParticleSystem* system = particleSystemToPlay.Get()) {
        system->Play();
        return;
    }
    engine::Log::Warning("ParticleTrigger on " + gameObject().Name() + ": no particle system");
}

}  // namespace Scripts::UI
