/*
 * Changes an object's own flag or component list first, then calls the World, which carries out
 * creation, activity changes and scene moves.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    World::OnActivityChanged(*this);
}

void GameObject::SurviveSceneLoad() {
    World::MoveToSceneLoadSurvivors(transform_.Root().gameObject());
}

bool GameObject::SurvivesSceneLoad() const {
    return scene_ == &World::SceneLoadSurvivors();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phaseHooks) {
    Component& c = *component;
    // Owner and hooks are set before OnComponentAdded, since Awake may run inside it and use them.
    // `c` stays valid after the move, which hands over only the pointer.
    c.owner_ = this;
    c.phaseHooks_ = phaseHooks;
    components_.push_back(std::move(component));
    World::OnComponentAdded(c);
}

}  // namespace engine
