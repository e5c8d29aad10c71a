#pragma once
// Tweens of a scene object's transform, bound to the object: they die with it.

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenFactory.h"

namespace engine {

Tween DoMove(Transform& transform, Vec3 to, float duration);
Tween DoLocalMove(Transform& transform, Vec3 to, float duration);
Tween DoScale(Transform& transform, Vec3 to, float duration);
Tween DoScale(Transform& transform, float to, float duration);
Tween DoPunchPosition(Transform& transform, Vec3 punch, float duration, PunchParams params = {});
Tween DoPunchScale(Transform& transform, Vec3 punch, float duration, PunchParams params = {});
Tween DoShakePosition(Transform& transform, Vec3 strength, float duration, ShakeParams params = {});

}  // namespace engine
