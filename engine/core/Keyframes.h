#pragma once
// Curves through keys in time order, read at a time: a particle's size and colour over
// its life and an animation clip's curves all come here, so they agree on the edges.
//
//   struct Key { float time; Color color; };
//   Color c = EvaluateKeys<Key>(keys, &Key::color, age, Color::White());
//
//   - no keys: the fallback the caller names (what an empty curve means to it);
//   - at or before the first key: the first key's value, and so for a NaN time, which
//     counts as the start (a broken clock reads nothing past the keys);
//   - at or after the last key: the last key's value;
//   - exactly on a key between them: that key's value (of keys that share a time, the
//     last, so a curve can jump);
//   - between two keys: a + (b - a) * f, where f is how far the time is from one to the
//     other, eased (Smooth) or held at the earlier key (Step) when asked.
// Header only and allocation free: particles read it for every particle every frame.
// Value needs +, - and * float. It reads nothing but its keys.

#include <algorithm>
#include <span>

namespace engine {

enum class CurveInterpolation {
    Linear,
    Step,    // holds each key's value until the next key
    Smooth,  // eases in and out between keys (flat at every key)
};

template <class Key, class Value>
Value EvaluateKeys(std::span<const Key> keys, Value Key::*value, float time, Value none,
                   CurveInterpolation blend = CurveInterpolation::Linear) {
    if (keys.empty())
        return none;
    // Written so that NaN lands on the first branch: the search below then always has a
    // key before and a key after the time.
    if (!(time > keys.front().time))
        return keys.front().*value;
    if (!(time < keys.back().time))
        return keys.back().*value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (blend == CurveInterpolation::Step || b.time <= a.time)
        return a.*value;
    float f = (time - a.time) / (b.time - a.time);
    if (blend == CurveInterpolation::Smooth)
        f = f * f * (3 - 2 * f);
    return a.*value + (b.*value - a.*value) * f;
}

}  // namespace engine
