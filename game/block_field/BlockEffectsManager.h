#pragma once
// The two particle effects of the block field: the small burst where a link forms, and
// the burst of a hit or a break in the block's colour. Nothing plays before Init. A
// per-scene manager; the particle systems are scene settings.

#include "engine/core/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "game/kit/MonoSingleton.h"

class BlockEffectsManager : public VelmoraKit::Common::MonoSingleton<BlockEffectsManager> {
  public:
    static constexpr int kLinkEmitCount = 3;
    static constexpr float kSmallStartSize = 0.5f;

    // --- scene settings ---
    engine::Ref<engine::ParticleSystem> linkEffect;
    engine::Ref<engine::ParticleSystem> breakEffect;

    void Init();
    bool IsInitialized() const { return _isInitialized; }

    // Three particles at `pos`, the effect turned to face `direction`.
    void PlayLinkEffect(engine::Vec3 direction, engine::Vec3 pos);
    // `emitCount` particles in the biome's colour at `pos`; small ones for hits. Nothing
    // for a negative biome.
    void PlayBreakEffect(int biome, engine::Vec3 pos, int emitCount, bool isSmall);

  private:
    bool _isInitialized = false;
    engine::EmitParams _emitParam;
    engine::EmitParams _emitParamSmall;
};
