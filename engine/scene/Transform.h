#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values
// are derived from the parent chain on demand.
//
// Watches: a subsystem that mirrors some transforms (the physics, for its colliders)
// watches them and asks, when it syncs, which of them moved since it last asked: a
// watched transform is listed once when its own pose, an ancestor's pose, its parent or
// its object's layer changes. A transform with nothing watched in its tree pays one test
// per change for this, so unwatched ones and unmoved watched ones cost the watcher nothing.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    // Run with its object, at a safe point (World.h).
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // --- local pose ---
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (!(p == localPosition_)) {
            localPosition_ = p;
            MarkChanged();
        }
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        if (!(q == localRotation_)) {
            localRotation_ = q;
            MarkChanged();
        }
    }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (!(s == localScale_)) {
            localScale_ = s;
            MarkChanged();
        }
    }

    // --- world pose ---
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // The world scale, ignoring any rotation between levels (like a lossy scale).
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }

    // --- hierarchy ---
    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Room for `count` children, for a parent that takes pooled objects in play (the
    // camera's floating texts, a pool's holder): adding them then allocates nothing.
    // Grows by doubling, so that asking for one more at a time stays cheap.
    void ReserveChildren(std::size_t count) {
        if (count > children_.capacity())
            children_.reserve(std::max(count, 2 * children_.capacity()));
    }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    Transform* Find(const std::string& childName) const;
    Transform& Root();
    const Transform& Root() const { return const_cast<Transform*>(this)->Root(); }
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    // Any time, from any hook. Refused (nothing changes) when this object or the new
    // parent is dead. Moved under a dying object it dies with that tree; moved out of a
    // dying tree it is rescued (World.h). May be called with any parent but this object
    // or one of its descendants: a cycle is a broken contract (a release build refuses
    // it and changes nothing).
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // --- watches (see the top of the file); main thread only ---
    // Counted: as many RemoveWatch as AddWatch. A new watch lists the transform at once.
    void AddWatch();
    void RemoveWatch();
    bool Watched() const { return watches_ > 0; }
    // Appends the watched transforms that moved since the last call and forgets them.
    static void TakeMoved(std::vector<Transform*>& out);
    // Something a watcher reads changed here (the pose, the layer): lists the watched
    // transforms of this tree. The setters call it; so does GameObject::SetLayer.
    void MarkChanged() {
        if (watchesInTree_ > 0)
            ListWatchedInTree();
    }

  private:
    friend class World;
    void DetachFromParent();
    void ListWatchedInTree();
    void AddToAncestorsWatches(std::int64_t delta);

    GameObject& owner_;
    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint32_t watches_ = 0;
    // Watches on this transform and every descendant.
    std::uint32_t watchesInTree_ = 0;
    bool listedMoved_ = false;
};

}  // namespace engine
