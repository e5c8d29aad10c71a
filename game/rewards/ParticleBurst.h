#pragma once
// Moves a particle system to a point and emits there: how every item and hit effect
// of the ball's world is played. A missing system plays nothing.

#include "engine/particles/ParticleSystem.h"

namespace Scripts::Player {

void EmitAt(engine::ParticleSystem* system, engine::Vec3 pos, int count);
void EmitAt(engine::ParticleSystem* system, engine::Vec3 pos, const engine::EmitParams& params,
            int count);

}  // namespace Scripts::Player
