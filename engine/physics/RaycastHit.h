#pragma once
// What a ray or point query found. The pointers stay valid until the object is
// destroyed (at the end of the frame at the earliest, for Destroy()).

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider moves with, if any
    Vec3 point{};
    Vec3 normal{};       // the surface's normal where the ray met it, toward the ray
    float distance = 0;  // from the ray's origin, in world units
};

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::QueriesHitTriggers() says
    Ignore,
    Collide,
};

}  // namespace engine
