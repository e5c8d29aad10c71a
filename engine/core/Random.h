#pragma once
// The process-wide random generator. Visual variety (shake directions, particle
// spread) draws from it; a run can fix its seed so that scripted play repeats.

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
  public:
    static void SetSeed(std::uint32_t seed);
    static std::uint32_t Seed();
    // Uniform in [min, max]; min and max swap when given the wrong way round.
    static float Range(float min, float max);
    // Uniform in [min, max) like the engine's integer range; returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();
    // A random point inside the unit circle.
    static Vec2 InsideUnitCircle();
    // A random point inside the unit sphere.
    static Vec3 InsideUnitSphere();

  private:
    static std::mt19937& Generator();
};

}  // namespace engine
