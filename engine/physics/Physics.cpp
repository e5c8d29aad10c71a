/*
 * Static front of the physics world: arguments are checked here, and what passes goes on to
 * PhysicsWorld::Current(), which holds the state. Ray queries go through Checked, point queries
 * through OverlapPointAll and layer pairs through CheckLayers; refused input is logged and
 * answered with an empty result, false or an unchanged setting. These functions keep no state of
 * their own and fetch the current world anew at every call, so Reset leaves nothing stale here.
 */
#include "engine/physics/Physics.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

namespace {

using physics_detail::PhysicsWorld;

std::string Describe(Vec3 v) {
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A ray the queries can follow, with a unit direction; none (and a log line) otherwise.
std::optional<Ray> Checked(const Ray& ray, float maxDistance, const char* query) {
    // Only a refused ray pays for its description.
    auto what = [&] {
        return std::string("Physics.") + query + ": the ray from " + Describe(ray.origin) +
               " along " + Describe(ray.direction);
    };
    if (!Finite(ray.origin)) {
        Log::Warning(what() + " starts at no finite point; it hits nothing");
        return std::nullopt;
    }
    float length = ray.direction.Magnitude();
    // A NaN or infinite component makes the length non-finite, so this test covers bad components
    // as well as a zero vector. The lower bound also protects the division below.
    if (!std::isfinite(length) || length < 1e-6f) {
        Log::Warning(what() + " has no direction; it hits nothing");
        return std::nullopt;
    }
    // Written as a negation so that NaN is refused too; infinity, the default, passes.
    if (!(maxDistance > 0)) {
        Log::Warning(what() + " has length " + std::to_string(maxDistance) + "; it hits nothing");
        return std::nullopt;
    }
    // With a unit direction, distances along the ray are world units: (0, 0, 10) becomes (0, 0,
    // 1), and a maxDistance of 5 means five units, not fifty.
    return Ray{ray.origin, ray.direction / length};
}

bool CheckLayers(int a, int b) {
    bool ok = a >= 0 && a < LayerMask::kLayerCount && b >= 0 && b < LayerMask::kLayerCount;
    if (!ok)
        Log::Error("Physics: no collision setting for layers " + std::to_string(a) + " and " +
                   std::to_string(b) + "; layers are 0 to 31");
    return ok;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::optional<Ray> checked = Checked(ray, maxDistance, "Raycast");
    if (!checked)
        return std::nullopt;
    // The last argument is what differs from RaycastAll: true here, false there. Either way a list
    // comes back, and a miss is an empty one.
    auto hits = PhysicsWorld::Current().Raycast(*checked, maxDistance, layerMask, triggers, true);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::optional<Ray> checked = Checked(ray, maxDistance, "RaycastAll");
    if (!checked)
        return {};
    return PhysicsWorld::Current().Raycast(*checked, maxDistance, layerMask, triggers, false);
}

// Relies on the list being sorted best first: a change of that order in PhysicsWorld changes which
// collider is picked here.
Collider* Physics::OverlapPoint(Vec3 point, int layerMask, QueryTriggerInteraction triggers) {
    auto found = OverlapPointAll(point, layerMask, triggers);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider*> Physics::OverlapPointAll(Vec3 point, int layerMask,
                                                QueryTriggerInteraction triggers) {
    // z is not tested because the point is taken in the play plane; a NaN there does not refuse
    // the query.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        Log::Warning("Physics.OverlapPoint: the point " + Describe(point) +
                     " is not finite; it holds nothing");
        return {};
    }
    return PhysicsWorld::Current().OverlapPoint(point, layerMask, triggers, false);
}

Vec3 Physics::Gravity() {
    return PhysicsWorld::Current().Gravity();
}

void Physics::SetGravity(Vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Log::Error("Physics: gravity " + Describe(gravity) + " is not finite; it stays " +
                   Describe(Gravity()));
        return;
    }
    PhysicsWorld::Current().SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    return PhysicsWorld::Current().QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Current().SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores whether layers collide, the reverse of this argument, hence the negation.
    if (CheckLayers(layerA, layerB))
        PhysicsWorld::Current().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Bad layers give false, which reads as not ignored; the log line tells the two cases apart.
    return CheckLayers(layerA, layerB) && !PhysicsWorld::Current().LayersCollide(layerA, layerB);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Current().Sync();
}

void Physics::Simulate(float seconds) {
    PhysicsWorld::Current().Simulate(seconds);
}

std::int64_t Physics::StepCount() {
    return PhysicsWorld::Current().StepCount();
}

int Physics::BodyCount() {
    return PhysicsWorld::Current().BodyCount();
}

int Physics::ContactCount() {
    return PhysicsWorld::Current().TouchingContactCount();
}

void Physics::Reset() {
    PhysicsWorld::DestroyCurrent();
}

}  // namespace engine
