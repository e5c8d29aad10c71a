/*
 * Adds one quad to the draw list for each live particle whose size and alpha are above zero. The
 * particles are read in buffer order from the ParticleSystem on the same object, and the blend
 * state is set once before the loop. Each centre is taken to camera space first and the corner
 * offsets are added there, so the quads face the camera however the object is turned.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/QuadGrid.h"
#include "engine/scene/GameObject.h"

namespace engine {

void ParticleSystemRenderer::Draw(DrawContext& context) {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system || system->ParticleCount() == 0)
        return;
    const Surface surface = ResolveSurface();
    const ViewProjection& view = context.view;
    const bool local = system->Settings().simulationSpace == SimulationSpace::Local;
    const auto map = view.ForObject(transform());
    // Particles fade, so they always blend.
    context.list.SetState(surface.texture, surface.blend == BlendMode::Additive
                                               ? BlendMode::Additive
                                               : BlendMode::Transparent);
    for (const Particle& p : system->LiveParticles()) {
        const Vec3 center = local ? map.ToCamera(p.position) : view.WorldToCamera(p.position);
        // The half size comes from the particle alone, so the object's scale does not enter into
        // it, even in local space.
        const float half = p.size * 0.5f;
        if (half <= 0)
            continue;
        const Color color = Multiply(p.color, surface.tint);
        if (color.a <= 0)
            continue;
        if (p.rotation == 0) {
            auto toPixel = [&](Vec2 corner) {
                Vec2 pixel;
                view.ToPixel(Vec3{center.x + corner.x, center.y + corner.y, center.z}, pixel);
                return pixel;
            };
            EmitQuad(context.list, -half, -half, half, half, 0, 0, 1, 1, ToRgba8(color), toPixel);
            continue;
        }
        const float a = p.rotation * kDeg2Rad;
        const float c = std::cos(a), s = std::sin(a);
        // Turns the corner about the centre before projecting it. At 90 degrees c is 0 and s is 1,
        // so the corner (-half, -half) lands at (half, -half).
        auto toPixel = [&](Vec2 corner) {
            Vec2 pixel;
            view.ToPixel(Vec3{center.x + corner.x * c - corner.y * s,
                              center.y + corner.x * s + corner.y * c, center.z},
                         pixel);
            return pixel;
        };
        EmitQuad(context.list, -half, -half, half, half, 0, 0, 1, 1, ToRgba8(color), toPixel);
    }
}

}  // namespace engine
