#pragma once
// The base of everything that lives in a scene, and the weak handles that refer to it.
// A handle tests false once its object is destroyed, even though the memory is gone,
// because it shares a small life flag with the object rather than the object itself.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Cancellation.h"

namespace engine {

namespace detail {
struct LifeFlag {
    bool alive = true;
};
}  // namespace detail

class Object : public LifetimeOwner {
  public:
    explicit Object(std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::int64_t InstanceId() const { return instanceId_; }

    // True until the object is really destroyed (not merely scheduled for it).
    bool IsAlive() const { return life_->alive; }
    // Scheduled for destruction at the end of this frame.
    bool IsDestroyScheduled() const { return destroyScheduled_; }

    CancellationToken GetCancellationTokenOnDestroy() const override {
        return destroySource_.Token();
    }
    const std::shared_ptr<detail::LifeFlag>& LifeFlag() const { return life_; }

  protected:
    friend class World;
    // Cancels the destroy token and marks handles dead; memory is freed by the owner.
    void MarkDestroyed();
    void MarkDestroyScheduled() { destroyScheduled_ = true; }

  private:
    std::string name_;
    std::int64_t instanceId_;
    std::shared_ptr<detail::LifeFlag> life_;
    CancellationTokenSource destroySource_;
    bool destroyScheduled_ = false;
};

// A weak handle to an Object (or a subclass). Copyable and cheap; safe to keep after
// the object is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object)
            life_ = object->LifeFlag();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr once it is destroyed.
    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_; }
    bool operator==(const T* o) const { return Get() == o; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::LifeFlag> life_;
};

}  // namespace engine
