#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values
// are derived from the parent chain on demand.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // --- local pose ---
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation_ = Quaternion::Euler(deg); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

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

  private:
    friend class World;
    void DetachFromParent();

    GameObject& owner_;
    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
