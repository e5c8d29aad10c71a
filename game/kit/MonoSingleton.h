#pragma once
// Base of every per-scene manager. Instance() returns the cached manager while it is
// alive; otherwise it looks for one in the scene (inactive objects included) or makes a
// new object named after the type, caches it and calls InstanceInit. So a manager
// starts lazily on the first request in each scene, and again after a scene reload.

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/kit/TypeName.h"

namespace VelmoraKit::Common {

template <class T>
class MonoSingleton : public engine::Component {
  public:
    static T& Instance() {
        if (T* alive = cached_.Get())
            return *alive;
        T* found = engine::World::FindObjectOfType<T>(true);
        if (!found)
            found = &engine::GameObject::Create(BareTypeName<T>()).template AddComponent<T>();
        cached_ = found;
        static_cast<MonoSingleton&>(*found).InstanceInit();
        return *found;
    }
    // Whether a live instance is cached, without creating or searching for one.
    static bool HasCachedInstance() { return static_cast<bool>(cached_); }

  protected:
    // Called each time an instance is newly cached.
    virtual void InstanceInit() {}

  private:
    static inline engine::Ref<T> cached_;
};

}  // namespace VelmoraKit::Common
