/*
 * Sets the position before emitting, so new particles start at the given point; a count of zero or
 * less returns first and leaves the system unmoved.
 */
#include "game/rewards/ParticleBurst.h"

#include "engine/scene/GameObject.h"

namespace Scripts::Player {

void EmitAt(engine::ParticleSystem* system, engine::Vec3 pos, int count) {
    if (!system || count <= 0)
        return;
    system->transform().SetPosition(pos);
    system->Emit(count);
}

void EmitAt(engine::ParticleSystem* system, engine::Vec3 pos, const engine::EmitParams& params,
            int count) {
    if (!system || count <= 0)
        return;
    system->transform().SetPosition(pos);
    system->Emit(params, count);
}

}  // namespace Scripts::Player
