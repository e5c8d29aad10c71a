/*
 * Answers a coin pickup with a sound and a particle burst at the coin's place.
 */
#include "game/ball/CoinManager.h"

#include "game/audio/AudioManager.h"
#include "game/ball/Coin.h"
#include "game/ball/ParticleBurst.h"

namespace Scripts::Player {

using Scripts::Services::AudioManager;
using Scripts::Services::HapticType;

namespace {
constexpr float kRepeatLimit = 0.025f;
}

void CoinManager::PlayCoinEffect(engine::Vec3 pos, int count) {
    // One sound is requested per call, whatever count is; count sets the number of particles.
    AudioManager::Instance().Play(coinEffectEmitClip, kRepeatLimit, coinEffectEmitClipVolume, 1,
                                  HapticType::None);
    EmitAt(coinEffect.Get(), pos, count);
}

}  // namespace Scripts::Player
