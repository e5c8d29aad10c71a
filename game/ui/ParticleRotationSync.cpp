/*
 * Reads the live particles into _buffer, overwrites their rotation and writes them back, leaving
 * their other values as read.
 */
#include "game/ui/ParticleRotationSync.h"

#include <algorithm>
#include <span>

#include "engine/scene/GameObject.h"

namespace Scripts::UI {

void ParticleRotationSync::Awake() {
    _ps = gameObject().GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* ps = _ps.Get()) {
        ps->Settings().simulationSpace = engine::SimulationSpace::Local;
        // Sized once from the capacity, with at least one entry.
        _buffer.resize(static_cast<std::size_t>(std::max(ps->Capacity(), 1)));
    }
}

// Runs after the frame's Update calls, so a turn made there is countered in the same frame: a
// target at 30 degrees gives -30.
void ParticleRotationSync::LateUpdate() {
    engine::ParticleSystem* ps = _ps.Get();
    if (!ps)
        return;
    const engine::GameObject* turned = target.Get();
    const engine::Transform& spun = turned ? turned->transform() : transform();
    const float rotation = -spun.EulerAngles().z;
    const int count = ps->GetParticles(_buffer);
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        _buffer[static_cast<std::size_t>(i)].rotation = rotation;
    ps->SetParticles(
        std::span<const engine::Particle>(_buffer.data(), static_cast<std::size_t>(count)));
}

}  // namespace Scripts::UI
