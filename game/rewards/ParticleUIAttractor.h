#pragma once
// Steers a particle system's particles onto a UI element, so that collected items fly
// from where they were won to their counter, and reports how many reached it.
//
// After each frame's updates every live particle is pulled toward the element's screen
// point (taken into the world at the particle system's depth, less depthOffset, by the
// main camera): harder as it ages, and onto the point in the last stretch of its life,
// so it arrives as it dies. OnDead then publishes how many particles disappeared since
// the previous frame (only when at least one did). Particles are told apart by their
// random seed.
//
// Allocates nothing per frame once its buffers are made (at Awake, for up to 1024
// particles; a system holding more steers the first 1024).

#include <cstdint>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Scripts::UI {

class ParticleUIAttractor : public engine::Component {
  public:
    static constexpr int kBufferSize = 1024;

    // Its own object's system when not set.
    engine::Ref<engine::ParticleSystem> _ps;
    float depthOffset = 1;
    float lifeTimeLine = 1.5f;

    engine::RectTransform* UITarget() const { return _uiTarget.Get(); }
    void SetUITarget(engine::RectTransform* target) { _uiTarget = target; }

    // The number of particles that disappeared since the previous frame.
    engine::Observable<int> OnDead() const { return _onDead.AsObservable(); }
    // Live particles seen in the last frame.
    int ActiveParticleCount() const { return _activeParticleCount; }

    // One frame's work; LateUpdate calls it. Public for tests that step by hand.
    void Attract();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    bool TargetPoint(const engine::ParticleSystem& system, engine::Vec3& out) const;
    void Steer(std::span<engine::Particle> particles, engine::Vec3 target) const;
    void CountArrivals(std::span<const engine::Particle> particles);

    engine::Ref<engine::RectTransform> _uiTarget;
    std::vector<std::uint32_t> _prevSeeds;
    std::vector<std::uint32_t> _currentSeeds;
    engine::Subject<int> _onDead;
    int _activeParticleCount = 0;
};

}  // namespace Scripts::UI
