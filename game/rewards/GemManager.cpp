/*
 * Emits the gems by handing the scene's particle system to EmitAt.
 */
#include "game/rewards/GemManager.h"

#include "game/rewards/ParticleBurst.h"

namespace Scripts::Player {

void GemManager::PlayEffect(engine::Vec3 pos, int emitCount) {
    EmitAt(gemEffects.Get(), pos, emitCount);
}

}  // namespace Scripts::Player
