#pragma once
// Delivering one pointer event to the components of an object that take it. Handlers
// may change the scene while they run: components are looked up by index each time and
// skipped once destroyed or disabled, and delivery stops if the object itself goes.

#include <cstddef>

#include "engine/scene/GameObject.h"

namespace engine {

// Calls `call(handler)` on every enabled component of `target` that derives from
// Handler. True when there was at least one.
template <class Handler, class Call>
bool ExecuteOn(GameObject* target, Call&& call) {
    if (!target)
        return false;
    Ref<GameObject> alive = target;
    bool handled = false;
    for (std::size_t i = 0; alive && i < target->Components().size(); ++i) {
        Component* component = target->Components()[i].get();
        if (!component->IsAlive() || !component->IsActiveAndEnabled())
            continue;
        if (auto* handler = ComponentCast<Handler>(component)) {
            handled = true;
            call(*handler);
        }
    }
    return handled;
}

// The first object from `start` up through its parents that has an enabled Handler.
template <class Handler>
GameObject* FindHandlerObject(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->Parent()) {
        GameObject& object = t->gameObject();
        for (const auto& component : object.Components())
            if (component->IsAlive() && component->IsActiveAndEnabled() &&
                ComponentCast<Handler>(component.get()))
                return &object;
    }
    return nullptr;
}

// Delivers to the first object up the chain that takes the event; returns it.
template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
    GameObject* target = FindHandlerObject<Handler>(start);
    ExecuteOn<Handler>(target, call);
    return target;
}

}  // namespace engine
