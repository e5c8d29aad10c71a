#pragma once
// A behaviour attached to a GameObject. The engine calls the hooks at fixed moments of
// the frame (see Engine.h for the order); all of them default to doing nothing. The frame
// phases (FixedUpdate, Update, LateUpdate, OnApplicationPause) reach only the components
// whose class overrides that hook, so a component that overrides none costs a frame
// nothing, however many there are.
//
// A component is made only by GameObject::AddComponent<T>() and freed only by the World
// (constructing one any other way is a broken contract, see Object.h). Its hooks run in this
// order: Awake once, when its object is first active; OnEnable each time it becomes
// enabled and active in the hierarchy; Start once, before its first Update; the phase
// hooks while started and enabled; OnDisable when it stops being enabled and active;
// OnDestroy once, when it is destroyed, if it was awoken. Any hook may create, destroy
// (see World.h), activate or re-parent anything.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "engine/scene/Collision.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {
// The frame-phase hooks, as bits: a phase skips the components that do not override
// its hook without touching them.
enum PhaseHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kApplicationPauseHook = 8,
    kAllPhaseHooks = 15,
};
struct HookProbe;
template <class T>
constexpr std::uint8_t PhaseHooksOf();
}  // namespace detail

class Component : public Object {
  public:
    Component();

    // Components come from a pool that keeps them close together (ComponentPool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(block, size, align);
    }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // The object's name: a component has none of its own.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool Enabled() const { return enabled_; }
    // May be called from any hook; OnEnable / OnDisable run at once when due.
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    template <class T>
    T* GetComponent() const;

  protected:
    friend class World;
    friend class GameObject;
    friend struct detail::HookProbe;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Component& /*otherCollider*/) {}
    virtual void OnTriggerExit(Component& /*otherCollider*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    GameObject* owner_ = nullptr;
    std::uint32_t registryIndex_ = 0;
    std::uint8_t phaseHooks_ = detail::kAllPhaseHooks;
    // The phase lists this component sits in (see WorldState.h).
    std::uint8_t listedPhases_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;
    bool started_ = false;
    // Listed in the world's pending starts: a component switched on and off many times
    // before its first Start is listed once.
    bool startListed_ = false;
    bool onDestroyCalled_ = false;
};

namespace detail {
// Whether T overrides a phase hook, read from the type of `&T::Update`: a hook T inherits
// unchanged has the type `void (Component::*)()`, an override another. Named from here, a
// friend of Component, the inherited protected hook is accessible and the test is exact,
// final classes included; an override T keeps private or protected cannot be named and
// counts as overridden, which only costs a call.
struct HookProbe {
    template <class T>
    static constexpr std::uint8_t Mask() {
        using Plain = void (Component::*)();
        using Pause = void (Component::*)(bool);
        std::uint8_t mask = kAllPhaseHooks;
        if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; })
            mask &= static_cast<std::uint8_t>(~kFixedUpdateHook);
        if constexpr (requires { requires std::is_same_v<decltype(&T::Update), Plain>; })
            mask &= static_cast<std::uint8_t>(~kUpdateHook);
        if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; })
            mask &= static_cast<std::uint8_t>(~kLateUpdateHook);
        if constexpr (requires {
                          requires std::is_same_v<decltype(&T::OnApplicationPause), Pause>;
                      })
            mask &= static_cast<std::uint8_t>(~kApplicationPauseHook);
        return mask;
    }
};

template <class T>
constexpr std::uint8_t PhaseHooksOf() {
    return HookProbe::Mask<T>();
}
}  // namespace detail

}  // namespace engine
