#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::CreateObject(std::move(name), parent);
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->gameObject().activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    World::OnActiveInHierarchyMayHaveChanged(*this, wasActive);
}

void GameObject::DontDestroyOnLoad() {
    GameObject& root = transform_.Root().gameObject();
    World::MoveToSurvivors(root);
}

bool GameObject::SurvivesSceneLoad() const {
    return scene_ == &World::SurvivorScene();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    World::OnComponentAdded(c);
}

}  // namespace engine
