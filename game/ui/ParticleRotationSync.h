#pragma once
// Keeps the particles of its object's system upright on screen while a target spins: the
// system simulates in local space (switched at creation) and each frame every live
// particle's rotation is set to minus the target's Euler z angle. The target is the
// component's own transform when not set. Used on the star that turns before the camera.

#include <vector>

#include "engine/particles/Particle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Scripts::UI {

class ParticleRotationSync : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;  // its own object when not set

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::ParticleSystem> _ps;
    std::vector<engine::Particle> _buffer;
};

}  // namespace Scripts::UI
