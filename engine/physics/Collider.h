#pragma once
// A shape in the play plane that meets other shapes. The kinds (BoxCollider,
// CircleCollider, MeshCollider) describe their outline in their object's local space;
// the physics projects it onto the play plane through the object's transform (scale
// and turn included), so a collider on a scaled object is scaled with it.
//
// Ownership: a collider belongs to the body of the nearest enabled Rigidbody on its
// object or above it, and moves with it; without one it is static and follows its own
// transform (moving the transform moves it). It collides while its component is
// enabled and its object active; a disabled collider is gone from contacts and queries.
//
// A trigger meets others without pushing them and reports OnTriggerEnter/Exit; a solid
// collider reports OnCollisionEnter/Exit. Both go to the components of the collider's
// object and, when its body lives on an object above, to that object's as well.
// Friction [0.6] and bounciness [0] of two solids combine as sqrt(f1 f2) and
// max(b1, b2).
//
// A shape that cannot be made (zero size, NaN, a mesh without area in the plane) is
// logged once, naming the object, and the collider meets nothing until it is fixed.
// Changes to the shape or the trigger flag apply before the next step or query; a new
// layer of the object, like a moved transform, from the next step (see Physics.h).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderRecord;
class PhysicsWorld;
}  // namespace physics_detail

// A collider's outline in its object's local space.
struct LocalOutline {
    enum class Kind { Circle, Points };
    Kind kind = Kind::Points;
    Vec3 center{};                   // a circle's centre; where a plate of points lies in z
    float radius = 0;                // a circle's radius
    std::vector<Vec3> points;        // any points; their convex hull in the plane is the shape
    std::string source = "outline";  // what the points come from, for messages
    std::string problem;             // why there is no outline (empty when there is one)
};

class Collider : public Component {
  public:
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // The outline the kind describes now.
    // The shape in the collider's own space. WriteOutline fills every field of `out`,
    // reusing its memory, so rebuilding a shape need not allocate.
    LocalOutline Outline() const {
        LocalOutline outline;
        WriteOutline(outline);
        return outline;
    }
    virtual void WriteOutline(LocalOutline& out) const = 0;
    // "BoxCollider", ... for messages.
    virtual const char* KindName() const = 0;

  protected:
    // Kinds call this when a setting of their outline changed.
    void OutlineChanged();
    // Bumped by OutlineChanged; kinds whose outline also depends on outside data add
    // their own count (the mesh collider adds its mesh's version).
    virtual std::uint64_t OutlineVersion() const { return outlineVersion_; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

  private:
    friend class physics_detail::PhysicsWorld;
    physics_detail::ColliderRecord* Record() const;

    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    std::uint64_t outlineVersion_ = 0;

    physics_detail::ColliderRecord* record_ = nullptr;
    std::uint64_t epoch_ = 0;
};

}  // namespace engine
