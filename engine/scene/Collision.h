#pragma once
// What a component learns about a contact. The physics layer fills these in; the
// normal points from the other collider toward the receiver (a ball resting on a
// block gets (0, 1, 0)).

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Component;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;
};

struct Collision {
    Ref<GameObject> gameObject;  // the other object
    Ref<Component> collider;     // the other object's collider component
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;
    Vec3 impulse;
};

}  // namespace engine
