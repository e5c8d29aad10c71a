#pragma once
// A named node of a scene: a transform, an active flag, a layer and its components.
// Objects are created and owned by the World (see World.h for when things may be
// called and when memory goes); user code holds raw pointers for the moment and Ref<>
// handles across frames.
//
// Whether an object is active in the hierarchy is kept on the object and updated when
// it or an ancestor is activated, deactivated or re-parented, so reading it is free.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
  public:
    // Creates an active object in the active scene, or under parent (in its scene). Any
    // time, from any hook or callback; made inside a dying tree it dies with it (see
    // World.h), made under a dead parent it is dead at once.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // Run by the World only, at a safe point, once the object is dead.
    ~GameObject() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The scene it is in; it follows its parent's scene when re-parented.
    Scene& scene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    // This object and every ancestor active. Kept up to date, so it costs nothing.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Any time. OnEnable / OnDisable of the affected components run before it returns,
    // parents first; a dying or dead object changes its flag but wakes nothing.
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) {
            layer_ = layer;
            transform_.MarkChanged();  // the physics filters by layer
        }
    }

    // Moves this object's whole tree (from its root) to the scene that survives loads.
    // Ignored for a tree that is dying or dead: what a teardown made stays in it.
    void SurviveSceneLoad();
    bool SurvivesSceneLoad() const;

    // Any time, from any hook or callback. Awake and OnEnable run before it returns if
    // the object is active (after the suspension, if awakening is suspended). Added to
    // a dying object the component is never awoken and dies with it; added to a dead
    // one it is dead at once.
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
        std::unique_ptr<T> component;
        {
            detail::ObjectPermit permit;
            component = std::make_unique<T>(std::forward<Args>(args)...);
        }
        T& ref = *component;
        Attach(std::move(component), detail::PhaseHooksOf<T>());
        return ref;
    }

    // The queries below: any time; destroyed components are never returned.
    // The first live component of type T, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && c->IsAlive())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && c->IsAlive())
                out.push_back(t);
        return out;
    }
    // Calls fn(T&) for each live component of type T, allocating nothing: for lookups
    // made every frame. Components added by fn are visited too.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (auto* t = ComponentCast<T>(components_[i].get()); t && components_[i]->IsAlive())
                fn(*t);
    }
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitTree(includeInactive, [&](GameObject& go) {
            if (!found)
                found = go.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->gameObject().GetComponent<T>())
                return c;
        return nullptr;
    }
    // In the order added. Components destroyed this frame stay listed (dead) until the
    // World frees them at a safe point: test IsAlive().
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Pre-order walk of this object and its descendants; inactive subtrees are skipped
    // unless asked for. The visitor may re-parent or destroy what it visits.
    template <class F>
    void VisitTree(bool includeInactive, F&& visit) {
        if (!includeInactive && !activeSelf_)
            return;
        visit(*this);
        // Copy: the visitor may re-parent.
        auto children = transform_.Children();
        for (Transform* child : children)
            child->gameObject().VisitTree(includeInactive, visit);
    }

  private:
    friend class World;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, std::uint8_t phaseHooks);

    std::string name_;
    Transform transform_;
    Scene* scene_ = nullptr;
    std::uint32_t sceneSlot_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // Holds destroyed components that the World has yet to free.
    bool holdsDeadComponents_ = false;
    int layer_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
