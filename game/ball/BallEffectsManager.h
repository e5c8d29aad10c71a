#pragma once
// The ball's strike and break bursts.

#include "engine/particles/ParticleSystem.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Player {

class BallEffectsManager : public VelmoraKit::Common::MonoSingleton<BallEffectsManager> {
  public:
    static constexpr int kAttackEmitCount = 4;
    static constexpr float kSmallStartSize = 0.75f;

    engine::Ref<engine::ParticleSystem> attackEffect;
    engine::Ref<engine::ParticleSystem> breakEffect;

    // Four sparks at pos, flying along direction.
    void PlayAttackEffect(engine::Vec3 direction, engine::Vec3 pos);
    // emitCount particles at pos; small ones (start size 0.75) when isSmall.
    void PlayBreakEffect(engine::Vec3 pos, int emitCount, bool isSmall);
    // The whole break system at pos, as it is set up.
    void PlayBreakEffect(engine::Vec3 pos);

  protected:
    void InstanceInit() override;

  private:
    engine::EmitParams _emitParamSmall;
};

}  // namespace Scripts::Player
