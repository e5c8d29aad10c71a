#pragma once
// A body the physics moves: it carries its object's transform (and so the colliders on
// it and below it) through the play plane, the x-y plane of the side view. z is never
// simulated: the body keeps its transform's z, and velocities ignore z.
//
// Kinds:
//   Dynamic    falls under gravity, is pushed by contacts, keeps a velocity.
//   Kinematic  holds still and keeps no velocity (reads zero, writes are ignored); it
//              moves only when its transform is moved, and pushes dynamic bodies.
//   Static     like kinematic, for bodies that are not meant to move at all.
// Only pairs with at least one dynamic body meet (make contacts or trigger events).
// The kind may be switched at any time; switching ends the body's contacts, and a body
// that becomes dynamic starts at rest (the caller restores a velocity it kept).
//
// Transforms and bodies are synced both ways in every fixed step: before the step, a
// transform that a script moved teleports its body (the velocity is kept); after the
// step, dynamic bodies write their position and turn back to their transforms.
//
// Bad values (NaN or infinite velocity, mass below kMinMass, negative drag ...) are
// refused with a log line naming the object; the old value stays.
//
// Every setter works at any time on the main thread, also inside contact handlers and
// while the object is inactive (the values wait for the body).

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
class PhysicsWorld;
}  // namespace physics_detail

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody final : public Component {
  public:
    BodyType Type() const { return type_; }
    void SetType(BodyType type);
    bool IsKinematic() const { return type_ == BodyType::Kinematic; }
    // true: Kinematic; false: Dynamic.
    void SetIsKinematic(bool kinematic);

    // World units per second in the play plane; z is always 0.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // Degrees per second about the z axis (counter-clockwise seen from the camera).
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Below this a body's inverse mass overflows the simulation's floats (1e-40 made
    // its pose NaN): such a mass is refused like one of 0.
    static constexpr float kMinMass = 1e-6f;

    // Mass in kilograms [1], spread over the colliders' areas; kMinMass or more.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Per-second decay of the linear and angular velocity [0, 0.05].
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Gravity applies times this scale [1] while UseGravity [true].
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Keeps the body from turning [false].
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Continuous collision against every other body, so a fast body cannot pass through
    // a thin one between two steps [false].
    bool IsBullet() const { return bullet_; }
    void SetBullet(bool bullet);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class physics_detail::PhysicsWorld;
    physics_detail::BodyRecord* Record() const;
    bool Check(bool ok, const char* what, float value) const;

    BodyType type_ = BodyType::Dynamic;
    // Held here while there is no body yet; the body has the live value otherwise.
    Vec3 velocity_{};
    float angularVelocity_ = 0;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    bool bullet_ = false;

    physics_detail::BodyRecord* record_ = nullptr;
    std::uint64_t epoch_ = 0;
};

}  // namespace engine
