/*
 * Looks up a value or colour at an age by finding the first key at or after it and blending from
 * the key before; ages outside the keys take the nearest end.
 */
#include "engine/particles/Particle.h"

namespace engine {

float LifetimeCurve::Evaluate(float t) const {
    if (keys.empty())
        return 1.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t <= b.time) {
            const Key& a = keys[i - 1];
            const float span = b.time - a.time;
            // With keys 1 at time 0 and 0.2 at time 0.5, an age of 0.25 is halfway and gives 0.6.
            return span > 0 ? LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

Color LifetimeGradient::Evaluate(float t) const {
    if (keys.empty())
        return Color::White();
    if (t <= keys.front().time)
        return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t <= b.time) {
            const Key& a = keys[i - 1];
            const float span = b.time - a.time;
            return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

}  // namespace engine
