#pragma once
// The adapter over Box2D, private to engine/physics: nothing outside this folder
// includes it. One PhysicsWorld holds the b2World, a record per Rigidbody and per
// Collider, the settings and the contact recorder; Physics (the facade) and the
// components reach the current one through Current().
//
// Records live as long as their component is registered: from its first OnEnable to
// its OnDestroy. Components keep a raw pointer and the world's epoch; a record of an
// older world is never touched (Reset replaced the world).
//
// Nothing here runs inside b2World::Step except the contact filter and the recorder's
// callbacks, which only read records and write events. Everything else (creating and
// destroying bodies and fixtures, teleports, type switches) happens between steps.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/SmallBlocks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexOutline.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ContactRecorder.h"
#include "engine/physics/detail/Pose.h"

namespace engine::physics_detail {

// Records come from the small blocks (engine/core/SmallBlocks.h): a pooled collider is
// first switched on in the middle of play.
struct BodyRecord {
    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        FreeSmallBlock(block, size);
    }
    b2Body* body = nullptr;
    Rigidbody* rigidbody = nullptr;  // null: the own body of one static collider
    Transform* transform = nullptr;  // the transform the body follows
    Pose pose{};                     // that transform when last synced or written
    float angle = 0;                 // the body's angle when last synced or written
    bool enabled = true;
    bool massDirty = false;
    bool reportedBadPose = false;
};

struct ColliderRecord {
    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        FreeSmallBlock(block, size);
    }
    Collider* collider = nullptr;
    Transform* transform = nullptr;       // the collider's, kept at hand
    BodyRecord* body = nullptr;           // the body its fixtures hang on
    std::unique_ptr<BodyRecord> ownBody;  // the body of a static collider
    // The record of an own body that went, kept for the next: a block collider switched
    // off and on again allocates nothing.
    std::unique_ptr<BodyRecord> spareBody;
    std::vector<b2Fixture*, SmallBlockAllocator<b2Fixture*>> fixtures;
    Pose pose{};            // the transform when last synced
    std::size_t chain = 0;  // its parents when last synced (a hash)
    std::uint64_t rigidbodyGeneration = 0;
    std::uint64_t outlineVersion = 0;
    PlaneFrame frame{};    // the map the fixtures were built with
    Vec3 localCenter{};    // the outline's centre in local space
    float plateZ = 0;      // where rays along z meet it
    int layer = 0;         // the layer the filter uses
    int rawLayer = -1000;  // the object's layer when last looked at
    bool active = false;
    bool attachDirty = true;
    bool shapeDirty = true;
    bool reportedBadPose = false;
    // Syncing visits only what may have changed: colliders listed since the last sync
    // (moved, re-layered, re-shaped, enabled) and those looked at every time (on a body,
    // or shaped by a mesh that changes without telling), in the order they were enabled.
    std::uint64_t order = 0;
    bool listed = false;          // in the list of the next sync
    bool everySync = false;       // in the list of those looked at every time
    bool outlineOutside = false;  // its outline follows data that changes unannounced
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of this process, made on first use.
    static PhysicsWorld& Current();
    // The epoch of the current world, or 0 when there is none.
    static std::uint64_t CurrentEpoch();
    static void DestroyCurrent();
    std::uint64_t Epoch() const { return epoch_; }

    // --- rigidbodies ---
    BodyRecord& EnableRigidbody(Rigidbody& rigidbody);
    void DisableRigidbody(BodyRecord& record);
    void RemoveRigidbody(BodyRecord& record);
    // Type, damping, gravity, rotation lock and mass from the component.
    void ApplyBodySettings(BodyRecord& record);

    // --- colliders ---
    ColliderRecord& EnableCollider(Collider& collider);
    void DisableCollider(ColliderRecord& record);
    void RemoveCollider(ColliderRecord& record);
    // The outline or the trigger flag changed: fixtures are rebuilt before the next
    // step or query.
    void Rebuild(ColliderRecord& record);
    void ApplyMaterial(ColliderRecord& record);
    // Walks up from the collider to the nearest enabled Rigidbody.
    static Rigidbody* FindRigidbody(const Collider& collider);

    // --- stepping ---
    void Simulate(float seconds);
    void Sync();
    // Syncs when something changed or a new frame or step began since the last sync.
    void SyncForQuery();
    std::int64_t StepCount() const { return stepCount_; }
    int BodyCount() const { return world_.GetBodyCount(); }
    // Pairs whose shapes touch (the library also keeps pairs whose boxes merely overlap).
    int TouchingContactCount() const;

    // --- settings ---
    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // --- queries (Queries.cpp) ---
    // Fills `hits` (emptied first), nearest first.
    void Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                 bool nearestOnly, std::vector<RaycastHit>& hits);
    // Room for the hits of a query whose caller keeps only the nearest, so that it
    // allocates nothing once warm.
    std::vector<RaycastHit>& HitScratch() { return hitScratch_; }
    std::vector<Collider*> OverlapPoint(Vec3 point, int layerMask, QueryTriggerInteraction triggers,
                                        bool firstOnly);

  private:
    friend class LayerFilter;

    // --- BodySync.cpp ---
    void List(ColliderRecord& record);
    void NoteBodyChanged(const BodyRecord& record);
    void ListUnderChangedBodies();
    void ListMoved();
    void KeepEverySync(ColliderRecord& record);
    void Forget(ColliderRecord& record);
    void RecomputePlates();
    void SyncRigidbody(BodyRecord& record);
    void SyncCollider(ColliderRecord& record);
    void Attach(ColliderRecord& record);
    bool SyncOwnBody(ColliderRecord& record);
    void Teleport(BodyRecord& record, const Pose& pose);
    // Destroys a static collider's own body, keeping its record for the next one.
    void DropOwnBody(ColliderRecord& record);
    void WriteBack(BodyRecord& record);

    // --- Fixtures.cpp ---
    void CreateBody(BodyRecord& record, b2BodyType type, const Pose& pose);
    void DestroyBody(BodyRecord& record);
    void BuildFixtures(ColliderRecord& record, const PlaneFrame& frame);
    void DestroyFixtures(ColliderRecord& record);
    void ApplyMass(BodyRecord& record);

    bool Accepts(const ColliderRecord& record, int layerMask,
                 QueryTriggerInteraction triggers) const;

    b2World world_;
    ContactRecorder recorder_;
    // Working memory of BuildFixtures, kept so that re-shaping a moved collider does not
    // allocate.
    LocalOutline outlineScratch_;
    std::vector<Vec2> planeScratch_;
    std::vector<Vec2> hullScratch_;
    std::vector<RaycastHit> hitScratch_;
    std::vector<const Collider*> seenScratch_;
    HullBuffers hullBuffers_;
    std::unique_ptr<b2ContactFilter> filter_;
    std::vector<std::unique_ptr<BodyRecord>> rigidbodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<ColliderRecord*> activeColliders_;  // in the order they were enabled
    // The active colliders by transform, for the moved transforms a sync is told of.
    std::vector<std::pair<const Transform*, ColliderRecord*>> byTransform_;
    std::vector<ColliderRecord*> listed_;
    std::vector<ColliderRecord*> everySync_;
    std::vector<ColliderRecord*> toSync_;
    std::vector<Transform*> moved_;
    // The transforms of rigidbodies enabled, disabled or removed since the last sync: only
    // the colliders under them may hang on another body now.
    // Kept in room made up front; past it, every collider looks again.
    static constexpr std::size_t kBodiesChangedRoom = 64;
    std::vector<const Transform*> bodiesChanged_;
    bool reattachAll_ = false;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t syncedGeneration_ = 0;
    bool plateDirty_ = true;
    std::array<std::uint32_t, 32> collidesWith_{};  // bit j of row i: layers i, j meet
    std::uint64_t epoch_;
    std::uint64_t rigidbodyGeneration_ = 1;
    std::int64_t stepCount_ = 0;
    std::int64_t syncedFrame_ = -1;
    std::int64_t syncedStep_ = -1;
    float plateZMin_ = 0;
    float plateZMax_ = 0;
    bool dirty_ = true;
    bool queriesHitTriggers_ = true;
};

}  // namespace engine::physics_detail
