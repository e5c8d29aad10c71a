/*
 * Bends live particles toward a UI element once a frame and turns their disappearance into an
 * arrival count. Attract takes the live span, finds the target in the system's simulation space,
 * steers, then compares this frame's sorted seeds with the last frame's. The two seed lists are
 * the state carried between frames.
 */
#include "game/rewards/ParticleUIAttractor.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"

namespace Scripts::UI {

using engine::Particle;
using engine::Vec3;

namespace {
constexpr float kMinRemainingLifetime = 0.001f;
}

void ParticleUIAttractor::Awake() {
    if (!_ps)
        _ps = GetComponent<engine::ParticleSystem>();
    _prevSeeds.reserve(kBufferSize);
    _currentSeeds.reserve(kBufferSize);
}

void ParticleUIAttractor::LateUpdate() {
    Attract();
}

void ParticleUIAttractor::Attract() {
    engine::ParticleSystem* system = _ps.Get();
    if (!system)
        return;
    std::span<Particle> live = system->LiveParticles();
    live = live.first(std::min<std::size_t>(live.size(), kBufferSize));
    // The target is worked out only when something flies to it (most frames nothing does).
    Vec3 target;
    if (!live.empty() && TargetPoint(*system, target))
        Steer(live, target);
    // Runs even with no particles or no target, so the last ones to vanish are still reported.
    CountArrivals(live);
}

bool ParticleUIAttractor::TargetPoint(const engine::ParticleSystem& system, Vec3& out) const {
    const engine::RectTransform* target = _uiTarget.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (!target || !camera)
        return false;
    const engine::Vec2 screen = target->ScreenPoint();
    const float depth =
        system.transform().Position().z - camera->transform().Position().z - depthOffset;
    out = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    // Particles kept in the system's own space need the target there too.
    if (system.Settings().simulationSpace == engine::SimulationSpace::Local)
        out = system.transform().InverseTransformPoint(out);
    return true;
}

void ParticleUIAttractor::Steer(std::span<Particle> particles, Vec3 target) const {
    for (Particle& p : particles) {
        if (p.remainingLifetime <= kMinRemainingLifetime)
            continue;
        const float line = p.remainingLifetime * lifeTimeLine;
        // With lifeTimeLine 1.5 and 0.5 s left, line is 0.75: velocity gains a quarter of the
        // offset and the position stays. At 0.2 s, line is 0.3, so the particle is also drawn in
        // to 60% of its distance.
        p.velocity += (target - p.position) * (1 - std::clamp(line, 0.0f, 1.0f));
        p.position = target + (p.position - target) * std::clamp(2 * line, 0.0f, 1.0f);
    }
}

void ParticleUIAttractor::CountArrivals(std::span<const Particle> particles) {
    _currentSeeds.clear();
    for (const Particle& p : particles)
        _currentSeeds.push_back(p.randomSeed);
    std::sort(_currentSeeds.begin(), _currentSeeds.end());
    _activeParticleCount = static_cast<int>(particles.size());

    // Seeds seen last frame and gone now; both lists are sorted.
    int gone = 0;
    auto now = _currentSeeds.begin();
    for (std::uint32_t seed : _prevSeeds) {
        // The search resumes where the last one stopped. Before {3, 5, 9} and now {3, 9, 12} gives
        // one gone, the 5.
        now = std::lower_bound(now, _currentSeeds.end(), seed);
        if (now == _currentSeeds.end() || *now != seed)
            ++gone;
    }
    // Swapped before publishing, so listeners run after the lists are up to date.
    std::swap(_prevSeeds, _currentSeeds);
    if (gone > 0)
        _onDead.OnNext(gone);
}

}  // namespace Scripts::UI
