/*
 * Plays the ball's particle effects on two systems set in the scene. A strike turns its system
 * before emitting from it; a break either emits a given number of particles at a point, normal or
 * small, or moves the whole system there and plays it.
 */
#include "game/ball/BallEffectsManager.h"

#include "engine/scene/GameObject.h"
#include "game/ball/LookRotation.h"
#include "game/rewards/ParticleBurst.h"

namespace Scripts::Player {

void BallEffectsManager::InstanceInit() {
    // Cleared first, so that only the start size differs from the defaults.
    _emitParamSmall = {};
    _emitParamSmall.startSize = kSmallStartSize;
}

void BallEffectsManager::PlayAttackEffect(engine::Vec3 direction, engine::Vec3 pos) {
    engine::ParticleSystem* system = attackEffect.Get();
    if (!system)
        return;
    // Turned before emitting, so that the new particles take this direction.
    system->transform().SetRotation(LookRotation(direction));
    EmitAt(system, pos, kAttackEmitCount);
}

void BallEffectsManager::PlayBreakEffect(engine::Vec3 pos, int emitCount, bool isSmall) {
    if (isSmall)
        EmitAt(breakEffect.Get(), pos, _emitParamSmall, emitCount);
    else
        EmitAt(breakEffect.Get(), pos, emitCount);
}

void BallEffectsManager::PlayBreakEffect(engine::Vec3 pos) {
    engine::ParticleSystem* system = breakEffect.Get();
    if (!system)
        return;
    system->transform().SetPosition(pos);
    system->Play();
}

}  // namespace Scripts::Player
