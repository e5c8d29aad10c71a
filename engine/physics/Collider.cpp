/*
 * Holds the settings that the collider kinds share and passes changes on to the physics world.
 * Setters store the value first and reach the world only when Record() finds a live record, so a
 * collider without one keeps its settings all the same. A new trigger flag or outline rebuilds the
 * shape, while friction and bounciness are applied to the existing record.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

using physics_detail::PhysicsWorld;

bool CheckMaterial(const Collider& collider, const char* what, float value) {
    bool ok = std::isfinite(value) && value >= 0;
    if (!ok)
        Log::Error(std::string(collider.KindName()) + " on \"" + collider.gameObject().Name() +
                   "\": " + what + " " + std::to_string(value) + " is refused; it stays as it was");
    return ok;
}

}  // namespace

// A record from an earlier epoch counts as none, so the stale pointer is not followed. Go through
// this rather than reading record_ directly.
physics_detail::ColliderRecord* Collider::Record() const {
    return record_ && epoch_ == PhysicsWorld::CurrentEpoch() ? record_ : nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    // New fixtures: the old contacts end as what they were, the new ones begin as what
    // they are.
    if (auto* record = Record())
        PhysicsWorld::Current().Rebuild(*record);
}

void Collider::SetFriction(float friction) {
    if (!CheckMaterial(*this, "friction", friction))
        return;
    friction_ = friction;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyMaterial(*record);
}

void Collider::SetBounciness(float bounciness) {
    if (!CheckMaterial(*this, "bounciness", bounciness))
        return;
    bounciness_ = bounciness;
    if (auto* record = Record())
        PhysicsWorld::Current().ApplyMaterial(*record);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return PhysicsWorld::FindRigidbody(*this);
}

void Collider::OutlineChanged() {
    // The version grows even without a record, so a change made in that state still shows in
    // OutlineVersion().
    ++outlineVersion_;
    if (auto* record = Record())
        PhysicsWorld::Current().Rebuild(*record);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().EnableCollider(*this);
}

void Collider::OnDisable() {
    if (auto* record = Record())
        PhysicsWorld::Current().DisableCollider(*record);
}

void Collider::OnDestroy() {
    if (auto* record = Record())
        PhysicsWorld::Current().RemoveCollider(*record);
    // Cleared even when the epoch was stale, so later calls find no record.
    record_ = nullptr;
}

}  // namespace engine
