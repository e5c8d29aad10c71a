#pragma once
// The base of everything that lives in a scene, and the weak handles that refer to it.
//
// Every object has an instance id that is never reused in a run, and a slot in a
// process-wide life table that holds the id of its occupant while the object lives.
// A Ref remembers the object's slot and id and asks the table, never the object, so it
// is safe to keep and test after the object is gone, and two Refs are equal exactly
// when they name the same object, even after its memory has been reused.
//
// Objects are made and freed only by the World (see World.h): a GameObject by
// GameObject::Create, a component by AddComponent. The World cancels the destroy token
// while the object is still whole, then marks it dead; the destructor cancels nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Cancellation.h"

namespace engine {

namespace detail {
// Slot -> id of the living occupant (0 when free). Never freed, so handles kept in
// static storage may be tested at any time. Main thread only.
struct LifeTable {
    std::vector<std::int64_t> ids;
    std::vector<std::uint32_t> freeSlots;
};
inline LifeTable& Lives() {
    static LifeTable* table = new LifeTable();
    return *table;
}
inline bool IsLiving(std::uint32_t slot, std::int64_t id) {
    return Lives().ids[slot] == id;
}

// Lets exactly one Object be constructed while it is held: GameObject::Create and
// AddComponent hold one. Without it the Object constructor is a broken contract (a
// debug build stops; a release one throws std::logic_error), so nothing the World does
// not own can enter a scene.
class ObjectPermit {
  public:
    ObjectPermit();
    ~ObjectPermit();
    ObjectPermit(const ObjectPermit&) = delete;
    ObjectPermit& operator=(const ObjectPermit&) = delete;

  private:
    bool previous_;
};
}  // namespace detail

class Object : public LifetimeOwner {
  public:
    // May be called only under an ObjectPermit (see above).
    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A component reads and writes its object's name.
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    // Unique for the whole run, never reused.
    std::int64_t InstanceId() const { return instanceId_; }

    // True until the object is really destroyed (not merely scheduled for it). Still
    // true inside the callbacks of its destroy token, which run just before.
    bool IsAlive() const { return alive_; }
    // Scheduled by Destroy for the end of this frame.
    bool IsDestroyScheduled() const { return destroyScheduled_; }

    // Cancelled when the object is destroyed, while it still exists. Any time; asking a
    // dead object gives a token that is already cancelled.
    CancellationToken GetCancellationTokenOnDestroy() const override;

    // For Ref: where the life table keeps this object's id.
    std::uint32_t LifeSlot() const { return lifeSlot_; }

  protected:
    friend class World;
    // Its own teardown has begun: further Destroy calls on it do nothing.
    bool IsDying() const { return dying_; }

  private:
    // The World's part of destruction: cancel (callbacks see the object alive and
    // whole), then mark dead and free the life slot.
    void CancelDestroyToken();
    void MarkDead();

    std::int64_t instanceId_;
    std::uint32_t lifeSlot_;
    bool alive_ = true;
    bool dying_ = false;
    bool destroyScheduled_ = false;
    // Handed to the World (a constructor that threw never was).
    bool owned_ = false;
    // Made on first request: most objects are never asked for their token, and
    // keeping it out of line keeps a small component within one cache line. It lives in
    // the small blocks (engine/core/SmallBlocks.h): pooled objects are first asked in
    // the middle of play.
    struct SourceDelete {
        void operator()(CancellationTokenSource* source) const noexcept;
    };
    mutable std::unique_ptr<CancellationTokenSource, SourceDelete> destroySource_;
};

// A weak handle to an Object (or a subclass). Copyable, trivially destructible and
// cheap; safe to keep and to test after the object is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            ptr_ = object;
            id_ = object->InstanceId();
            slot_ = object->LifeSlot();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.ptr_), id_(other.id_), slot_(other.slot_) {}

    // The object, or nullptr once it is destroyed.
    T* Get() const { return ptr_ && detail::IsLiving(slot_, id_) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // The same object, alive or not (by instance id, never by address).
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    // What Get() returns: a dead handle equals nullptr.
    bool operator==(const T* o) const { return Get() == o; }
    // The instance id of the object named, 0 for an empty handle.
    std::int64_t InstanceId() const { return id_; }

  private:
    template <class>
    friend class Ref;
    T* ptr_ = nullptr;
    std::int64_t id_ = 0;
    std::uint32_t slot_ = 0;
};

}  // namespace engine
