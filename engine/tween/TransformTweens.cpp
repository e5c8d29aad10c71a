/*
 * Builds tweens for a transform's position, local position and local scale. The helpers wrap one
 * property each as a getter or a setter, and the Do functions pass such a pair, with the
 * transform's game object, to the generic factory templates. DoMove works in world space, while
 * the other position tweens work in local space.
 */
#include "engine/tween/TransformTweens.h"

namespace engine {

namespace {
// The getters and setters hold the transform by pointer; the link guarantees they are
// never called after its object is gone.
TweenGetter<Vec3> Position(Transform& t) {
    // t is itself a reference, so the lambda refers to the transform and not to the parameter, and
    // may outlive this call. The transform must stay at the same address for as long as the tween
    // runs.
    return [&t] { return t.Position(); };
}
TweenSetter<Vec3> SetPosition(Transform& t) {
    return [&t](Vec3 v) { t.SetPosition(v); };
}
TweenGetter<Vec3> LocalPosition(Transform& t) {
    return [&t] { return t.LocalPosition(); };
}
TweenSetter<Vec3> SetLocalPosition(Transform& t) {
    return [&t](Vec3 v) { t.SetLocalPosition(v); };
}
TweenGetter<Vec3> LocalScale(Transform& t) {
    return [&t] { return t.LocalScale(); };
}
TweenSetter<Vec3> SetLocalScale(Transform& t) {
    return [&t](Vec3 v) { t.SetLocalScale(v); };
}
}  // namespace

Tween DoMove(Transform& transform, Vec3 to, float duration) {
    return DoMove<Vec3>(transform.gameObject(), Position(transform), SetPosition(transform), to,
                        duration);
}

Tween DoLocalMove(Transform& transform, Vec3 to, float duration) {
    return DoMove<Vec3>(transform.gameObject(), LocalPosition(transform),
                        SetLocalPosition(transform), to, duration);
}

Tween DoScale(Transform& transform, Vec3 to, float duration) {
    return DoScale<Vec3>(transform.gameObject(), LocalScale(transform), SetLocalScale(transform),
                         to, duration);
}

Tween DoScale(Transform& transform, float to, float duration) {
    // The braces build a Vec3, which selects the overload above; passing the float on would call
    // this function again.
    return DoScale(transform, Vec3{to, to, to}, duration);
}

Tween DoPunchPosition(Transform& transform, Vec3 punch, float duration, PunchParams params) {
    // In local space the object still follows a moving parent during the punch; world positions
    // would pull it back to where it started.
    return DoPunch<Vec3>(transform.gameObject(), LocalPosition(transform),
                         SetLocalPosition(transform), punch, duration, params);
}

Tween DoPunchScale(Transform& transform, Vec3 punch, float duration, PunchParams params) {
    // The punch is added to the scale, not multiplied into it: from 1, a punch of 0.2 peaks below
    // 1.2.
    return DoPunch<Vec3>(transform.gameObject(), LocalScale(transform), SetLocalScale(transform),
                         punch, duration, params);
}

Tween DoShakePosition(Transform& transform, Vec3 strength, float duration, ShakeParams params) {
    return DoShake<Vec3>(transform.gameObject(), LocalPosition(transform),
                         SetLocalPosition(transform), strength, duration, params);
}

}  // namespace engine
