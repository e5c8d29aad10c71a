/*
 * Holds a body's settings and passes them on to its Box2D body when there is one. Setters store
 * the value in the component, after a check where a value can be bad, then push it through
 * ApplyBodySettings or straight to the body; without a valid record the stored value waits.
 * Velocities differ on reading: the live body answers first and the stored copy is the fallback.
 * The enable, disable and destroy hooks tie the component to the world's record.
 */
#include "engine/physics/Rigidbody.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

using physics_detail::PhysicsWorld;

// Faster than this, a body would cross the whole world in one step.
constexpr float kMaxSpeed = 1e5f;

// Null covers both cases: no record, and a record whose body has not been created yet.
b2Body* BodyOf(physics_detail::BodyRecord* record) {
    return record ? record->body : nullptr;
}

}  // namespace

// record_ may have been left by a world that is gone. The epoch tells whether it belongs to the
// current one, so it has to be compared before the pointer is followed; use this instead of
// record_.
physics_detail::BodyRecord* Rigidbody::Record() const {
    return record_ && epoch_ == PhysicsWorld::CurrentEpoch() ? record_ : nullptr;
}

bool Rigidbody::Check(bool ok, const char* what, float value) const {
    if (!ok)
        Log::Error("Rigidbody on \"" + gameObject().Name() + "\": " + what + " " +
                   std::to_string(value) + " is refused; it stays as it was");
    return ok;
}

// Clearing the stored velocities is what makes a later switch back to Dynamic start at rest. The
// fields are set before ApplyBodySettings, which is handed the record and not the new value.
void Rigidbody::SetType(BodyType type) {
    type_ = type;
    if (type != BodyType::Dynamic) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyBodySettings(*record);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    SetType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

Vec3 Rigidbody::Velocity() const {
    if (type_ != BodyType::Dynamic)
        return {};
    if (b2Body* body = BodyOf(Record()))
        return {body->GetLinearVelocity().x, body->GetLinearVelocity().y, 0};
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    bool finite = std::isfinite(velocity.x) && std::isfinite(velocity.y);
    // Tested before the kind, so a bad velocity is logged on a kinematic body too. The limit holds
    // per axis: (90000, 90000, 0) passes although its length is about 127000.
    if (!finite || std::fabs(velocity.x) > kMaxSpeed || std::fabs(velocity.y) > kMaxSpeed) {
        std::ostringstream text;
        text << "Rigidbody on \"" << gameObject().Name() << "\": velocity (" << velocity.x << ", "
             << velocity.y << ", " << velocity.z << ") is refused; it stays as it was";
        Log::Error(text.str());
        return;
    }
    if (type_ != BodyType::Dynamic)
        return;
    velocity_ = {velocity.x, velocity.y, 0};
    if (b2Body* body = BodyOf(Record()))
        body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody::AngularVelocity() const {
    if (type_ != BodyType::Dynamic)
        return 0;
    // Box2D works in radians: a body turning at pi radians per second reads as 180 here.
    if (b2Body* body = BodyOf(Record()))
        return body->GetAngularVelocity() * kRad2Deg;
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (!Check(std::isfinite(degreesPerSecond) && std::fabs(degreesPerSecond) < kMaxSpeed,
               "angular velocity", degreesPerSecond))
        return;
    if (type_ != BodyType::Dynamic)
        return;
    angularVelocity_ = degreesPerSecond;
    if (b2Body* body = BodyOf(Record()))
        body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody::SetMass(float mass) {
    if (!Check(std::isfinite(mass) && mass >= kMinMass, "mass", mass))
        return;
    mass_ = mass;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyBodySettings(*record);
}

void Rigidbody::SetDrag(float drag) {
    if (!Check(std::isfinite(drag) && drag >= 0, "drag", drag))
        return;
    drag_ = drag;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyBodySettings(*record);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!Check(std::isfinite(drag) && drag >= 0, "angular drag", drag))
        return;
    angularDrag_ = drag;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyBodySettings(*record);
}

void Rigidbody::SetGravityScale(float scale) {
    // Finiteness is the one condition: 0 leaves the body without gravity, and a negative scale
    // makes it fall upward.
    if (!Check(std::isfinite(scale), "gravity scale", scale))
        return;
    gravityScale_ = scale;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyBodySettings(*record);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyBodySettings(*record);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyBodySettings(*record);
}

void Rigidbody::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyBodySettings(*record);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().EnableRigidbody(*this);
}

void Rigidbody::OnDisable() {
    // record_ is kept here, unlike in OnDestroy, since the component may be enabled again.
    if (auto* record = Record())
        PhysicsWorld::Current().DisableRigidbody(*record);
}

void Rigidbody::OnDestroy() {
    // With a stale epoch there is nothing to remove from the current world; the pointer is cleared
    // in either case.
    if (auto* record = Record())
        PhysicsWorld::Current().RemoveRigidbody(*record);
    record_ = nullptr;
}

}  // namespace engine
