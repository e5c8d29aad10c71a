#pragma once
// Making tweens. Everything here hands the new tween to the TweenRunner and returns a
// handle; include this one header to tween things.
//
// Values are driven through a getter and a setter, so any property can be tweened.
// Unless a tween says otherwise it eases out-quadratically, reads its start value when
// its delay is over, and lands exactly on its end value.

#include <functional>

#include "engine/core/Cancellation.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// --- values: float, Vec2, Vec3, Color ---

// From the value the getter reads at the start to `end`.
template <TweenValue T>
Tween To(TweenGetter<T> getter, TweenSetter<T> setter, T end, float duration);
// From `start` (set at once) to the value the getter reads now.
template <TweenValue T>
Tween From(TweenGetter<T> getter, TweenSetter<T> setter, T start, float duration);
// Between two given values; nothing is read.
template <TweenValue T>
Tween FromTo(TweenSetter<T> setter, T start, T end, float duration);

// --- move, scale, fade ---

template <OffsetValue T>
Tween DoMove(TweenGetter<T> getter, TweenSetter<T> setter, T to, float duration) {
    return To<T>(std::move(getter), std::move(setter), to, duration);
}
template <OffsetValue T>
Tween DoScale(TweenGetter<T> getter, TweenSetter<T> setter, T to, float duration) {
    return To<T>(std::move(getter), std::move(setter), to, duration);
}
// Scales all three axes to the same factor.
Tween DoScale(TweenGetter<Vec3> getter, TweenSetter<Vec3> setter, float to, float duration);
// Only the alpha moves; the colour is read back each frame, so a colour tween running
// alongside keeps its say over r, g and b.
Tween DoFade(TweenGetter<Color> getter, TweenSetter<Color> setter, float alpha, float duration);
Tween DoFade(TweenGetter<float> getter, TweenSetter<float> setter, float alpha, float duration);

// --- punch and shake: both end exactly on the start value ---

struct PunchParams {
    int vibrato = 10;         // swings per second
    float elasticity = 1.0f;  // 0: never passes the start; 1: swings as far past it
};
template <OffsetValue T>
Tween DoPunch(TweenGetter<T> getter, TweenSetter<T> setter, T punch, float duration,
              PunchParams params = {});

struct ShakeParams {
    int vibrato = 10;          // direction changes per second
    float randomness = 90.0f;  // degrees each change may turn away from straight back
    bool fadeOut = true;       // offsets shrink toward the end
    bool snapping = false;     // values round to whole numbers on the way
};
// Strength is per axis; a strength without z shakes in the xy plane only.
template <OffsetValue T>
Tween DoShake(TweenGetter<T> getter, TweenSetter<T> setter, T strength, float duration,
              ShakeParams params = {});

// --- time ---

// Runs `callback` after `seconds` of scaled time (SetUpdate(true) for real time).
Tween DelayedCall(float seconds, TweenCallback callback);

// --- bound to an owner: killed, without OnComplete, when the owner is destroyed ---

template <TweenValue T>
Tween To(const LifetimeOwner& owner, TweenGetter<T> getter, TweenSetter<T> setter, T end,
         float duration) {
    return To<T>(std::move(getter), std::move(setter), end, duration).SetLink(owner);
}
template <OffsetValue T>
Tween DoMove(const LifetimeOwner& owner, TweenGetter<T> getter, TweenSetter<T> setter, T to,
             float duration) {
    return DoMove<T>(std::move(getter), std::move(setter), to, duration).SetLink(owner);
}
template <OffsetValue T>
Tween DoScale(const LifetimeOwner& owner, TweenGetter<T> getter, TweenSetter<T> setter, T to,
              float duration) {
    return DoScale<T>(std::move(getter), std::move(setter), to, duration).SetLink(owner);
}
inline Tween DoFade(const LifetimeOwner& owner, TweenGetter<Color> getter,
                    TweenSetter<Color> setter, float alpha, float duration) {
    return DoFade(std::move(getter), std::move(setter), alpha, duration).SetLink(owner);
}
template <OffsetValue T>
Tween DoPunch(const LifetimeOwner& owner, TweenGetter<T> getter, TweenSetter<T> setter, T punch,
              float duration, PunchParams params = {}) {
    return DoPunch<T>(std::move(getter), std::move(setter), punch, duration, params).SetLink(owner);
}
template <OffsetValue T>
Tween DoShake(const LifetimeOwner& owner, TweenGetter<T> getter, TweenSetter<T> setter, T strength,
              float duration, ShakeParams params = {}) {
    return DoShake<T>(std::move(getter), std::move(setter), strength, duration, params)
        .SetLink(owner);
}
inline Tween DelayedCall(const LifetimeOwner& owner, float seconds, TweenCallback callback) {
    return DelayedCall(seconds, std::move(callback)).SetLink(owner);
}

}  // namespace engine
