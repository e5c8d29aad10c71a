/*
 * Keeps one Box2D world in step with the scene's Rigidbody and Collider components, and moves it
 * forward in time. Enabling, disabling or changing a component mostly marks its record and sets
 * dirty_; Sync() later gathers the marked, moved and always-synced colliders, brings them up to
 * date, then the plate range and the masses. Simulate() syncs, steps, writes dynamic bodies back
 * and last delivers the recorded contacts, while SyncForQuery() syncs only when something may have
 * changed. Records are owned by rigidbodies_ and colliders_; the other lists hold plain pointers
 * into them, so a record must leave those lists before it is freed.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine::physics_detail {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDefaultGravity = -9.81f;

// Holds the one current world. It is empty until Current() fills it and again after
// DestroyCurrent(), so callers have to expect null.
std::unique_ptr<PhysicsWorld>& CurrentSlot() {
    static std::unique_ptr<PhysicsWorld> current;
    return current;
}

// Starts at 1 because CurrentEpoch() answers 0 for "no world". Each world takes a new number, so
// an epoch_ stored in a component under an earlier world never equals the current one.
std::uint64_t g_nextEpoch = 1;

}  // namespace

// Decides which fixtures meet by the layers of their objects (the collision matrix).
class LayerFilter final : public b2ContactFilter {
  public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Each fixture's user data is the ColliderRecord given in FixtureDefFor. This override
        // replaces the library's own test, so its category, mask and group bits play no part.
        const auto& ra = *reinterpret_cast<const ColliderRecord*>(a->GetUserData().pointer);
        const auto& rb = *reinterpret_cast<const ColliderRecord*>(b->GetUserData().pointer);
        return world_.LayersCollide(ra.layer, rb.layer);
    }

  private:
    const PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, kDefaultGravity)), epoch_(g_nextEpoch++) {
    // All bits set: every layer meets every other until SetLayersCollide() clears a pair.
    collidesWith_.fill(~0u);
    filter_ = std::make_unique<LayerFilter>(*this);
    world_.SetContactListener(&recorder_);
    world_.SetContactFilter(filter_.get());
    // Nothing sleeps: a body resting on a block that is moved away must fall at once,
    // and the game has only a handful of moving bodies.
    world_.SetAllowSleeping(false);
    // Room for the records of a scene's bodies (the ball, the items, the pooled texts):
    // a pooled object's first enabling in play then grows no list.
    constexpr std::size_t kBodies = 256;
    rigidbodies_.reserve(kBodies);
    bodiesChanged_.reserve(kBodiesChangedRoom);
}

PhysicsWorld::~PhysicsWorld() {
    // Detached before the recorder is cleared, so nothing can be recorded after that.
    world_.SetContactListener(nullptr);
    recorder_.Clear();
    // Only active records hold a watch, since DisableCollider() gives it back; this returns the
    // rest.
    for (ColliderRecord* record : activeColliders_)
        record->transform->RemoveWatch();
}

PhysicsWorld& PhysicsWorld::Current() {
    auto& slot = CurrentSlot();
    if (!slot)
        slot = std::make_unique<PhysicsWorld>();
    return *slot;
}

// Unlike Current(), this never creates a world.
std::uint64_t PhysicsWorld::CurrentEpoch() {
    const auto& slot = CurrentSlot();
    return slot ? slot->epoch_ : 0;
}

void PhysicsWorld::DestroyCurrent() {
    CurrentSlot().reset();
}

int PhysicsWorld::TouchingContactCount() const {
    int touching = 0;
    // Box2D also lists pairs whose bounding boxes merely overlap, so each contact is asked. The
    // count is per pair of fixtures: a collider cut into pieces may add several.
    for (const b2Contact* c = world_.GetContactList(); c; c = c->GetNext())
        touching += c->IsTouching() ? 1 : 0;
    return touching;
}

// --- rigidbodies ---

BodyRecord& PhysicsWorld::EnableRigidbody(Rigidbody& rigidbody) {
    BodyRecord* record = rigidbody.Record();
    if (!record) {
        auto owned = std::make_unique<BodyRecord>();
        owned->rigidbody = &rigidbody;
        owned->transform = &rigidbody.transform();
        record = owned.get();
        rigidbodies_.push_back(std::move(owned));
        rigidbody.record_ = record;
        rigidbody.epoch_ = epoch_;
    }
    // A record outlives disabling, so switching on again reuses it and its body. A new record has
    // no body yet, and none is made here.
    record->enabled = true;
    if (record->body)
        record->body->SetEnabled(true);
    NoteBodyChanged(*record);
    ++rigidbodyGeneration_;
    dirty_ = true;
    return *record;
}

// Keeps the record and the body. Switching the body off makes Box2D drop its contacts, and the
// recorder notes the ends of those that touched.
void PhysicsWorld::DisableRigidbody(BodyRecord& record) {
    record.enabled = false;
    if (record.body)
        record.body->SetEnabled(false);
    NoteBodyChanged(record);
    ++rigidbodyGeneration_;
    dirty_ = true;
}

void PhysicsWorld::RemoveRigidbody(BodyRecord& record) {
    // Box2D would free the attached fixtures with the body; their colliders let go
    // first and find another body (or their own) at the next sync.
    for (const auto& collider : colliders_) {
        if (collider->body == &record) {
            // DestroyFixtures() reaches the body through collider->body, so the pointer is cleared
            // only afterwards.
            DestroyFixtures(*collider);
            collider->body = nullptr;
            collider->attachDirty = true;
            // An inactive collider is not listed; EnableCollider() lists it when it comes back.
            if (collider->active)
                List(*collider);
        }
    }
    DestroyBody(record);
    NoteBodyChanged(record);
    record.rigidbody->record_ = nullptr;
    // This frees the record, so nothing below may use it; its transform was noted and the
    // component's pointer cleared beforehand.
    std::erase_if(rigidbodies_, [&](const auto& r) { return r.get() == &record; });
    ++rigidbodyGeneration_;
    dirty_ = true;
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& record) {
    b2Body* body = record.body;
    const Rigidbody* rigidbody = record.rigidbody;
    if (!body || !rigidbody)
        return;
    b2BodyType type = rigidbody->Type() == BodyType::Dynamic     ? b2_dynamicBody
                      : rigidbody->Type() == BodyType::Kinematic ? b2_kinematicBody
                                                                 : b2_staticBody;
    if (body->GetType() != type)
        body->SetType(type);
    // Box2D moves a kinematic body by its velocity, so speed left over from being dynamic would
    // carry it on.
    if (type != b2_dynamicBody) {
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
    }
    body->SetLinearDamping(rigidbody->Drag());
    body->SetAngularDamping(rigidbody->AngularDrag());
    body->SetGravityScale(rigidbody->UseGravity() ? rigidbody->GravityScale() : 0.0f);
    if (body->IsFixedRotation() != rigidbody->FreezeRotation())
        body->SetFixedRotation(rigidbody->FreezeRotation());
    if (body->IsBullet() != rigidbody->IsBullet())
        body->SetBullet(rigidbody->IsBullet());
    // Must come last: changing the type or the fixed rotation makes Box2D recompute the mass from
    // densities, which are 0 here.
    ApplyMass(record);
}

// --- colliders ---

ColliderRecord& PhysicsWorld::EnableCollider(Collider& collider) {
    ColliderRecord* record = collider.Record();
    if (!record) {
        auto owned = std::make_unique<ColliderRecord>();
        owned->collider = &collider;
        owned->transform = &collider.transform();
        // A collider keeps its kind: asked once, not at every switch on.
        owned->outlineOutside = dynamic_cast<const MeshCollider*>(&collider) != nullptr;
        record = owned.get();
        colliders_.push_back(std::move(owned));
        collider.record_ = record;
        collider.epoch_ = epoch_;
    }
    // Enabling an already active collider keeps its order and its single watch, and only marks it
    // for syncing.
    if (!record->active) {
        record->active = true;
        record->order = nextOrder_++;
        activeColliders_.push_back(record);
        // The step's lists of colliders to sync hold at most every active one: they grow
        // with this list (when colliders are enabled, as a pool fills), not in a step.
        if (toSync_.capacity() < activeColliders_.capacity()) {
            toSync_.reserve(activeColliders_.capacity());
            listed_.reserve(activeColliders_.capacity());
            moved_.reserve(activeColliders_.capacity());
        }
        // Sorted by transform address, so colliders on one object sit side by side. std::less
        // gives unrelated pointers a consistent order, which the plain operator does not promise.
        const auto at = std::lower_bound(
            byTransform_.begin(), byTransform_.end(), record->transform,
            [](const auto& entry, const Transform* t) { return std::less<>()(entry.first, t); });
        byTransform_.insert(at, {record->transform, record});
        record->transform->AddWatch();
    }
    record->attachDirty = true;
    record->shapeDirty = true;
    List(*record);
    dirty_ = true;
    return *record;
}

void PhysicsWorld::DisableCollider(ColliderRecord& record) {
    // Comes before record.body is cleared, because the fixtures are destroyed through that body.
    DestroyFixtures(record);
    DropOwnBody(record);
    record.body = nullptr;
    if (record.active) {
        record.active = false;
        std::erase(activeColliders_, &record);
        // Sorted by transform and listed once: found by halving, not by a walk of all.
        const auto at = std::lower_bound(
            byTransform_.begin(), byTransform_.end(), record.transform,
            [](const auto& entry, const Transform* t) { return std::less<>()(entry.first, t); });
        // The search stops at the first entry for this transform, which may be a sibling. With
        // entries (T1,a), (T2,b), (T2,c), disabling c starts at b and steps on to c.
        for (auto it = at; it != byTransform_.end() && it->first == record.transform; ++it)
            if (it->second == &record) {
                byTransform_.erase(it);
                break;
            }
        record.transform->RemoveWatch();
    }
    Forget(record);
    plateDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::RemoveCollider(ColliderRecord& record) {
    // Takes the record out of the active, sorted, listed and always-synced lists before the last
    // line frees it.
    DisableCollider(record);
    record.collider->record_ = nullptr;
    std::erase_if(colliders_, [&](const auto& r) { return r.get() == &record; });
}

// Changes no fixture at once, so several changes before the next sync cost one rebuild.
void PhysicsWorld::Rebuild(ColliderRecord& record) {
    record.shapeDirty = true;
    List(record);
    dirty_ = true;
}

void PhysicsWorld::ApplyMaterial(ColliderRecord& record) {
    const Collider& collider = *record.collider;
    for (b2Fixture* fixture : record.fixtures) {
        fixture->SetFriction(collider.Friction());
        fixture->SetRestitution(collider.Bounciness());
    }
    if (!record.body || !record.body->body)
        return;
    // Contacts keep the mix they were made with unless told.
    for (b2ContactEdge* edge = record.body->body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        // Several colliders can share a body, so its contact list also holds contacts of the
        // others.
        bool ours = std::find(record.fixtures.begin(), record.fixtures.end(),
                              contact->GetFixtureA()) != record.fixtures.end() ||
                    std::find(record.fixtures.begin(), record.fixtures.end(),
                              contact->GetFixtureB()) != record.fixtures.end();
        if (ours) {
            // Mixes again from both fixtures. By Box2D's default friction rule, the root of the
            // product, going from 0.1 to 0.4 against 0.9 changes the contact from 0.3 to 0.6.
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
}

Rigidbody* PhysicsWorld::FindRigidbody(const Collider& collider) {
    // Starts at the collider's own object, so a Rigidbody there wins over one on a parent.
    // Disabled or dead ones are passed over and the search goes on upward; null means none was
    // found.
    for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
        for (const auto& component : t->gameObject().Components()) {
            auto* body = ComponentCast<Rigidbody>(component.get());
            if (body && body->IsAlive() && body->Enabled())
                return body;
        }
    }
    return nullptr;
}

// --- stepping ---

void PhysicsWorld::Simulate(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    Sync();
    recorder_.BeginStep();
    world_.Step(seconds, kVelocityIterations, kPositionIterations);
    // Makes a query later in the same frame sync again, as the step has moved bodies.
    ++stepCount_;
    for (const auto& record : rigidbodies_)
        if (record->enabled && record->body && record->body->GetType() == b2_dynamicBody)
            WriteBack(*record);
    // Last, when the world is no longer stepping and the walk over rigidbodies_ is done, since
    // handlers may add or remove bodies and colliders.
    recorder_.Dispatch();
}

void PhysicsWorld::Sync() {
    for (const auto& record : rigidbodies_)
        SyncRigidbody(*record);
    // Only what may have changed, in the order the colliders were enabled, as a walk over
    // all of them would meet it.
    ListMoved();
    // However many bodies changed since the last sync, the colliders are walked once: going from 4
    // to 7 costs the same as from 4 to 5.
    if (syncedGeneration_ != rigidbodyGeneration_) {
        syncedGeneration_ = rigidbodyGeneration_;
        ListUnderChangedBodies();
    }
    toSync_.assign(listed_.begin(), listed_.end());
    // The listed flags are still set here, which keeps a record that is in both lists from being
    // synced twice.
    for (ColliderRecord* record : everySync_)
        if (!record->listed)
            toSync_.push_back(record);
    std::sort(toSync_.begin(), toSync_.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; });
    for (ColliderRecord* record : listed_)
        record->listed = false;
    // Emptied before the loop, so a record listed while it runs waits for the next sync. The loop
    // walks the toSync_ copy because KeepEverySync() edits everySync_.
    listed_.clear();
    for (ColliderRecord* record : toSync_) {
        if (!record->active)
            continue;
        const bool hadPlate = !record->fixtures.empty();
        const float wasZ = record->plateZ;
        SyncCollider(*record);
        KeepEverySync(*record);
        if (hadPlate != !record->fixtures.empty() || (hadPlate && wasZ != record->plateZ))
            plateDirty_ = true;
    }
    if (plateDirty_)
        RecomputePlates();
    // After all colliders, so a body with several rebuilt shapes has its mass summed once.
    for (const auto& record : rigidbodies_)
        if (record->massDirty)
            ApplyMass(*record);
    syncedFrame_ = Time::FrameCount();
    syncedStep_ = stepCount_;
    dirty_ = false;
}

void PhysicsWorld::List(ColliderRecord& record) {
    if (record.listed)
        return;
    record.listed = true;
    listed_.push_back(&record);
}

void PhysicsWorld::ListMoved() {
    moved_.clear();
    Transform::TakeMoved(moved_);
    for (const Transform* t : moved_) {
        auto at = std::lower_bound(byTransform_.begin(), byTransform_.end(), t,
                                   [](const auto& entry, const Transform* key) {
                                       return std::less<>()(entry.first, key);
                                   });
        // Lists each collider on the moved transform; one without active colliders matches no
        // entry.
        for (; at != byTransform_.end() && at->first == t; ++at)
            List(*at->second);
    }
}

void PhysicsWorld::NoteBodyChanged(const BodyRecord& record) {
    if (bodiesChanged_.size() < kBodiesChangedRoom)
        bodiesChanged_.push_back(record.transform);
    else
        reattachAll_ = true;  // more than the room holds: every collider looks again
}

// A collider hangs on the nearest rigidbody above it, so a body that came or went matters
// only to the colliders under its transform.
void PhysicsWorld::ListUnderChangedBodies() {
    for (ColliderRecord* record : activeColliders_)
        for (const Transform* t = record->transform; t; t = t->Parent())
            if (reattachAll_ || std::find(bodiesChanged_.begin(), bodiesChanged_.end(), t) !=
                                    bodiesChanged_.end()) {
                record->attachDirty = true;
                List(*record);
                break;
            }
    bodiesChanged_.clear();
    reattachAll_ = false;
}

void PhysicsWorld::KeepEverySync(ColliderRecord& record) {
    // A body made for a collider alone has no rigidbody, so that collider is synced only when
    // listed, unless outlineOutside is set.
    const bool every =
        record.active && (record.outlineOutside || (record.body && record.body->rigidbody));
    if (every == record.everySync)
        return;
    // The flag mirrors membership in everySync_, so a record is in it at most once.
    record.everySync = every;
    if (every)
        everySync_.push_back(&record);
    else
        std::erase(everySync_, &record);
}

void PhysicsWorld::Forget(ColliderRecord& record) {
    if (record.listed) {
        record.listed = false;
        std::erase(listed_, &record);
    }
    if (record.everySync) {
        record.everySync = false;
        std::erase(everySync_, &record);
    }
}

// Rays along z only look between the nearest and the farthest collider's z.
void PhysicsWorld::RecomputePlates() {
    plateDirty_ = false;
    bool any = false;
    for (const ColliderRecord* record : activeColliders_) {
        if (record->fixtures.empty())
            continue;
        // The first collider with fixtures sets both ends, dropping the old range. Plates at 2, -1
        // and 5 give -1 to 5.
        plateZMin_ = any ? std::min(plateZMin_, record->plateZ) : record->plateZ;
        plateZMax_ = any ? std::max(plateZMax_, record->plateZ) : record->plateZ;
        any = true;
    }
    if (!any)
        plateZMin_ = plateZMax_ = 0;
}

void PhysicsWorld::SyncForQuery() {
    // Queries in one frame share a sync unless something was marked or a step ran in between.
    if (dirty_ || syncedFrame_ != Time::FrameCount() || syncedStep_ != stepCount_)
        Sync();
}

// --- settings ---

Vec3 PhysicsWorld::Gravity() const {
    b2Vec2 g = world_.GetGravity();
    return {g.x, g.y, 0};
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    // The world is flat, so z is dropped and Gravity() reports it as 0.
    world_.SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    auto a = static_cast<std::size_t>(layerA);
    auto b = static_cast<std::size_t>(layerB);
    if (collide) {
        // Both rows are written because LayersCollide() reads only layerA's. For layers 3 and 5,
        // row 3 gets bit 5 and row 5 gets bit 3. Layers index the table and shift a 32-bit row, so
        // they must lie from 0 to 31.
        collidesWith_[a] |= 1u << b;
        collidesWith_[b] |= 1u << a;
    } else {
        collidesWith_[a] &= ~(1u << b);
        collidesWith_[b] &= ~(1u << a);
    }
    for (ColliderRecord* record : activeColliders_)
        for (b2Fixture* fixture : record->fixtures)
            fixture->Refilter();
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return (collidesWith_[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

bool PhysicsWorld::Accepts(const ColliderRecord& record, int layerMask,
                           QueryTriggerInteraction triggers) const {
    // Bit n of the mask admits layer n: mask 6 accepts layers 1 and 2. A mask of -1 becomes all
    // ones and accepts every layer.
    if (((static_cast<unsigned>(layerMask) >> record.layer) & 1u) == 0)
        return false;
    if (!record.collider->IsTrigger())
        return true;
    // Solid colliders have already passed; a trigger needs the query's own consent, or UseGlobal
    // with the world's setting on.
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

}  // namespace engine::physics_detail
