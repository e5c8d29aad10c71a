#pragma once
// Draws the live particles of the ParticleSystem on the same object as camera-facing
// squares of their size, turned by their rotation, in their colour times the
// material's tint, with the material's texture (plain squares without one). Particles
// draw oldest first; the whole system sorts by its object's position.

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;

class ParticleSystemRenderer final : public Renderer {
  public:
    void Draw(DrawContext& context) override;
};

}  // namespace engine
