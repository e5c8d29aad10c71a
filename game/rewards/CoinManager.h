#pragma once
// Coins: the particles of gold blocks and the goal, which fly to the coin counter, and
// collectable coin objects that the player picks up by touching them (while the finger
// is held, whatever lies under it is collected).

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Template.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Player {

class Coin;

class CoinManager : public VelmoraKit::Common::MonoSingleton<CoinManager> {
  public:
    engine::AudioClipPtr coinEffectEmitClip;
    float coinEffectEmitClipVolume = 1;
    std::optional<engine::ComponentTemplate<Coin>> coinTemplate;
    engine::Ref<engine::ParticleSystem> coinEffect;

    // The emit sound, then count coin particles at pos; the coins are earned now
    // (OnCoinsEarned), the particles fly them to the counter.
    void PlayCoinEffect(engine::Vec3 pos, int count);
    // Coins earned, as they are emitted; the scene builder connects the coin counter.
    engine::Observable<int> OnCoinsEarned() const { return _onCoinsEarned.AsObservable(); }
    // A collectable coin at pos, under the scene's "Coins" holder; nullptr without a
    // coin template.
    Coin* EmitCoin(engine::Vec3 pos);
    // A held touch: collects the coin under the pointer.
    void TouchAtPointer();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    int _coinLayerMask = 0;
    engine::Subject<int> _onCoinsEarned;
    engine::CompositeDisposable _subscriptions;
};

}  // namespace Scripts::Player
