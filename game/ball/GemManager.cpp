/*
 * Emits a requested number of gem particles at a given point.
 */
#include "game/ball/GemManager.h"

#include "game/ball/ParticleBurst.h"

namespace Scripts::Player {

void GemManager::PlayEffect(engine::Vec3 pos, int emitCount) {
    EmitAt(gemEffects.Get(), pos, emitCount);
}

}  // namespace Scripts::Player
