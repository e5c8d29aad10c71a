#pragma once
// How far apart two colours look, for people with full colour vision and for each kind
// of dichromacy: CIELAB distance after a simulation of the missing cone type (the usual
// full-severity matrices on linear RGB). About 10 is still plainly different.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace colour_vision {

using Matrix = std::array<std::array<double, 3>, 3>;

inline constexpr std::array<Matrix, 4> kVisions = {{
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868},  // protanopia
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968},  // deuteranopia
      {0.280085, 0.672501, 0.047413},
      {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779},  // tritanopia
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},
}};

inline double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline std::array<double, 3> Lab(engine::Color colour, const Matrix& vision) {
    const std::array<double, 3> rgb = {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
    std::array<double, 3> seen{};
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2],
                             0.0, 1.0);
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The smallest distance between the two colours over all four kinds of vision.
inline double WorstDistance(engine::Color a, engine::Color b) {
    double worst = 1e9;
    for (const auto& vision : kVisions) {
        const auto la = Lab(a, vision);
        const auto lb = Lab(b, vision);
        worst = std::min(worst, std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]));
    }
    return worst;
}

}  // namespace colour_vision
