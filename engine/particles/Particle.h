#pragma once
// One live particle as the particle system keeps it, and the small value types its
// settings are made of. Game code reads and writes particles through
// ParticleSystem::GetParticles / SetParticles / LiveParticles (an attractor steering
// them to a UI counter, say).

#include <cstdint>
#include <vector>

#include "engine/core/Keyframes.h"
#include "engine/core/Math.h"

namespace engine {

struct Particle {
    Vec3 position;              // in the system's simulation space (world, or its object's local)
    Vec3 velocity;              // units per second, same space
    float rotation = 0;         // degrees, about the camera's view axis
    float angularVelocity = 0;  // degrees per second
    float startSize = 1;
    float size = 1;  // now: startSize times the size over lifetime
    Color startColor = Color::White();
    Color color = Color::White();  // now: startColor times the colour over lifetime
    float startLifetime = 1;
    // Seconds left; a particle whose remaining lifetime is 0 or less is gone at the next
    // update.
    float remainingLifetime = 1;
    std::uint32_t randomSeed = 0;  // unique per particle of a system, for telling them apart

    // 0 when born, 1 when it dies.
    float Age01() const {
        return startLifetime > 0 ? Clamp01(1 - remainingLifetime / startLifetime) : 1.0f;
    }
};

// A value picked uniformly between min and max for each particle.
struct FloatRange {
    float min = 0;
    float max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float At(float t) const { return min + (max - min) * t; }
};

// Piecewise linear over a particle's life, 0..1 (see engine/core/Keyframes.h); empty
// means 1 throughout. Evaluated for every particle every frame, so it is inlined.
struct LifetimeCurve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;  // by time
    float Evaluate(float t) const { return EvaluateKeys<Key>(keys, &Key::value, t, 1.0f); }
};

// Colour over a particle's life, piecewise linear; empty means white throughout.
struct LifetimeGradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys;  // by time
    Color Evaluate(float t) const {
        return EvaluateKeys<Key>(keys, &Key::color, t, Color::White());
    }
};

}  // namespace engine
