#pragma once
// Base of every per-scene manager, and the scene's register of them.
//
// A scene builder makes each manager its scene holds and registers it, in one step with
// AddManager<T>(object) or with T::Register for one it made itself; Register calls the
// manager's InstanceInit. From then on T::Instance() returns that manager, until its object
// is destroyed: a scene load ends the old scene's managers, while a manager whose object
// survives scene loads stays registered.
//
// Asking for a manager the scene did not register is a programmer's error: debug and
// sanitizer builds stop at the spot with a message naming the manager and the scene;
// release builds log that once per manager and Instance() returns nullptr, so the caller
// steps aside and does nothing. Nothing is ever created by being asked for. While the
// scene is being torn down its managers may already be gone: Instance() then returns
// nullptr quietly, so what dies with the scene need not tidy up after them.
//
// Main thread only. Registering a second live manager of a type is a programmer's error
// too; registering the same one again does nothing.

#include <string>

#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/kit/TypeName.h"

namespace VelmoraKit::Common {

template <class T>
class MonoSingleton : public engine::Component {
  public:
    // The registered manager; nullptr (after the report above) when there is none.
    static T* Instance() {
        T* registered = registered_.Get();
        DEEPDROP_ASSERT(registered != nullptr || engine::World::ActiveScene().IsTearingDown(),
                        MissingMessage());
        return registered;
    }
    // Whether the scene registered one, without asking for it.
    static bool IsRegistered() { return static_cast<bool>(registered_); }
    // The registered manager or nullptr, quietly: only for observers that watch whatever
    // scene is up (state reports, the play tool), never for game code.
    static T* IfRegistered() { return registered_.Get(); }

    // Any time, usually by the scene builder right after AddComponent.
    static T& Register(T& manager) {
        T* current = registered_.Get();
        if (current == &manager)
            return manager;
        DEEPDROP_ASSERT(current == nullptr,
                        "a second " + BareTypeName<T>() + " was registered while the first lives");
        registered_ = &manager;
        static_cast<MonoSingleton&>(manager).InstanceInit();
        return manager;
    }

  protected:
    // Called once when the manager is registered.
    virtual void InstanceInit() {}

  private:
    static std::string MissingMessage() {
        return "no " + BareTypeName<T>() + " is registered in scene \"" +
               engine::World::ActiveScene().Name() + "\": its scene builder must add it";
    }

    static inline engine::Ref<T> registered_;
};

// Adds a T to `holder` and registers it as the scene's T. A manager whose InstanceInit
// reads its scene settings is added, set and then registered instead.
template <class T>
T& AddManager(engine::GameObject& holder) {
    return T::Register(holder.AddComponent<T>());
}

// The same on a new object of its own, named after the type.
template <class T>
T& AddManager() {
    return AddManager<T>(engine::GameObject::Create(BareTypeName<T>()));
}

}  // namespace VelmoraKit::Common
