/*
 * Computes the offsets that punch and shake add to a start value. A punch is a formula evaluated
 * afresh for each progress value; a shake is a list of random points that Make draws once and At
 * interpolates. SwingCount sets the number of swings for both.
 */
#include "engine/tween/OffsetCurves.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine::detail {

namespace {

constexpr float kPi = 3.14159265358979323846f;

Vec3 FirstDirection(bool planar) {
    if (planar) {
        float angle = Random::Range(0.0f, 360.0f) * kDeg2Rad;
        return {std::cos(angle), std::sin(angle), 0.0f};
    }
    Vec3 d = Random::InsideUnitSphere().Normalized();
    // A zero direction would stay zero through all later turns and leave no shake, so up stands in
    // for it.
    return d == Vec3::Zero() ? Vec3::Up() : d;
}

Vec3 TurnAxis(Vec3 direction, bool planar) {
    if (planar)
        return Vec3::Forward();
    Vec3 axis = Vec3::Cross(direction, Random::InsideUnitSphere()).Normalized();
    // The cross product vanishes when the random vector is zero or parallel to direction. Up is
    // tried next, and right serves when direction is itself vertical.
    if (axis == Vec3::Zero())
        axis = Vec3::Cross(direction, Vec3::Up()).Normalized();
    return axis == Vec3::Zero() ? Vec3::Right() : axis;
}

// Mostly back the other way, so the shake jitters around its start instead of drifting.
Vec3 NextDirection(Vec3 previous, float randomness, bool planar) {
    Vec3 back = -previous;
    float angle = Random::Range(-randomness, randomness);
    return Quaternion::AngleAxis(angle, TurnAxis(back, planar)) * back;
}

}  // namespace

int SwingCount(int vibrato, float duration) {
    // Vibrato counts swings per second: 10 over 0.5 seconds gives 5.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}

Vec3 PunchOffset(Vec3 punch, int swings, float elasticity, float e) {
    // With 2 swings, e = 0.25 gives sin(pi / 2) * 0.75, or 0.75 of the punch. At e = 0.75 the wave
    // is -1, so an elasticity of 0.5 gives -0.5 * 0.25 = -0.125.
    float wave = std::sin(e * static_cast<float>(swings) * kPi);
    if (wave < 0.0f)
        wave *= Clamp01(elasticity);
    return punch * (wave * (1.0f - e));
}

ShakePath ShakePath::Make(Vec3 strength, int swings, float randomness, bool fadeOut) {
    // With fewer than two steps there would be no point between the two zeros.
    const int steps = std::max(2, swings);
    const bool planar = strength.z == 0.0f;
    randomness = Clamp(randomness, 0.0f, 180.0f);
    ShakePath path;
    path.points_.reserve(static_cast<std::size_t>(steps) + 1);
    path.points_.push_back(Vec3::Zero());
    Vec3 direction = FirstDirection(planar);
    for (int i = 1; i < steps; ++i) {
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
        path.points_.push_back(Vec3::Scale(direction, strength) * fade);
        direction = NextDirection(direction, randomness, planar);
    }
    path.points_.push_back(Vec3::Zero());
    return path;
}

Vec3 ShakePath::At(float e) const {
    if (points_.size() < 2)
        return Vec3::Zero();
    const float segments = static_cast<float>(points_.size() - 1);
    float scaled = Clamp(e, 0.0f, 1.0f) * segments;
    // At e = 1 with 5 points, scaled is 4; capping i at 3 keeps i + 1 in range, and the fraction
    // of 1 lands on the last point.
    auto i = std::min(static_cast<std::size_t>(scaled), points_.size() - 2);
    return Vec3::LerpUnclamped(points_[i], points_[i + 1], scaled - static_cast<float>(i));
}

}  // namespace engine::detail
