#pragma once
// The physics of the play plane, on Box2D: settings, queries, and the step the engine
// runs. The world is a side view at z = 0; bodies move in x and y (see Rigidbody.h),
// colliders are flat shapes that each lie at their object's z (see Collider.h).
//
// Stepping: the engine calls Simulate(Time::FixedDeltaTime()) once per fixed step,
// after FixedUpdate. Scaled time drives the fixed steps, so a time scale of 0.1 runs
// a tenth of the steps and a scale of 0 none. One step: transforms moved by scripts
// teleport their bodies; the simulation advances; dynamic bodies write back their
// poses; then the contacts of the step are delivered.
//
// Contacts: the library's callbacks are only recorded during its step. Afterwards each
// begin and end becomes OnCollisionEnter/Exit (solids) or OnTriggerEnter/Exit (when a
// trigger takes part), in the order the library found them; the two sides of a pair in
// the order their colliders were made. A collision's normal points from the other
// collider toward the receiver (a ball resting on a block gets (0, 1, 0)); its points
// lie at the receiver's z; its relativeVelocity is the other's velocity minus the
// receiver's at the first point; its impulse is what the step applied to the receiver.
// Handlers may do anything (destroy objects, disable colliders, switch bodies to
// kinematic, move transforms): the world is not stepping while they run. Contacts that
// such a change ends are delivered in a further round of the same delivery; changes
// made outside a handler (in Update, say) end their contacts with the next step's
// delivery, ahead of that step's own. A pair whose collider was destroyed ends
// silently, and an object scheduled for destruction receives no further contacts.
//
// Queries see the bodies as they are after the last step, plus every change made
// through the physics components since (enabling, sizes, meshes set, body settings).
// What changes without telling the physics (transforms, layers, meshes rewritten in
// place) is picked up by every step and by the first query of each frame; a query
// that must see such a change made after an earlier query of the same frame calls
// SyncTransforms() first.
//   Raycast(ray, maxDistance, layerMask)  nearest hit, or none
//   RaycastAll(...)                       every hit, nearest first
//   OverlapPoint(point, layerMask)        colliders under a point of the play plane
// A ray with a z component meets each collider where it crosses that collider's z, so
// a ray along the view picks the collider under the point that is nearest the camera.
// A ray within a plane of constant z is cast in the play plane against all colliders,
// whatever their z. Equal distances go to the collider made first. A ray without
// direction, with a NaN origin, or with a length of 0 or less, is logged and finds
// nothing.
//
// Settings (gravity, the layer collision matrix, triggers in queries) belong to the
// world and return to their defaults when the engine starts (Reset). Main thread only.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = -1;

    // --- queries ---
    static std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The collider whose shape holds the point (z ignored); of several, the one with the
    // lowest z (nearest a camera looking along +z), then the one made first.
    static Collider* OverlapPoint(
        Vec3 point, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapPointAll(
        Vec3 point, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- settings ---
    // [(0, -9.81, 0)]; z is ignored. NaN or infinite values are refused with a log line.
    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
    // Whether queries find triggers unless told otherwise [true].
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // The collision matrix: whether objects on these two layers meet [all meet].
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Applies transforms that scripts moved to the bodies now, for a query that must
    // see a move made earlier in the same frame after another query.
    static void SyncTransforms();

    // --- driven by the engine ---
    static void Simulate(float seconds);
    // Fixed steps simulated since the last Reset.
    static std::int64_t StepCount();
    // What the world holds now, for the debug panel's engine page: bodies (a static
    // collider without a rigidbody has one of its own) and touching contact pairs.
    static int BodyCount();
    static int ContactCount();
    // Drops the world and every body in it; the next use makes a fresh one with the
    // default settings. Called by the engine after the scenes are gone.
    static void Reset();
};

}  // namespace engine
