// Ray and point queries. A ray with a z component meets each collider where it crosses
// that collider's z (its plate); a ray within a plane of constant z is cast in 2D.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {

namespace {

// Below this, a direction's z counts as lying in the plane.
constexpr float kPlanarTolerance = 1e-6f;
// How far a planar ray with no limit reaches: past every usable coordinate.
constexpr float kLongestPlanarRay = 4 * kMaxCoordinate;
constexpr float kPointPadding = 1e-4f;

ColliderRecord& RecordOf(b2Fixture* fixture) {
    return *reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

RaycastHit MakeHit(const ColliderRecord& record, Vec3 point, Vec3 normal, float distance) {
    RaycastHit hit;
    hit.collider = record.collider;
    hit.gameObject = &record.collider->gameObject();
    hit.rigidbody = record.body ? record.body->rigidbody : nullptr;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

// Nearest first; equal distances to the collider made first; one hit per collider.
void SortHits(std::vector<RaycastHit>& hits, std::vector<const Collider*>& seen) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    seen.clear();
    std::erase_if(hits, [&](const RaycastHit& hit) {
        if (std::find(seen.begin(), seen.end(), hit.collider) != seen.end())
            return true;
        seen.push_back(hit.collider);
        return false;
    });
}

template <class Accept>
class PlanarCast final : public b2RayCastCallback {
  public:
    // `start` is the distance along the ray where the cast segment begins, `length` the
    // segment's length.
    PlanarCast(Accept accept, Vec3 origin, float start, float length, bool nearestOnly,
               std::vector<RaycastHit>& hits)
        : hits_(hits),
          accept_(accept),
          origin_(origin),
          start_(start),
          length_(length),
          nearestOnly_(nearestOnly) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        const ColliderRecord& record = RecordOf(fixture);
        if (!accept_(record))
            return -1;  // look through it
        hits_.push_back(MakeHit(record, {point.x, point.y, origin_.z}, {normal.x, normal.y, 0},
                                start_ + fraction * length_));
        return nearestOnly_ ? fraction : 1;
    }

  private:
    std::vector<RaycastHit>& hits_;
    Accept accept_;
    Vec3 origin_;
    float start_;
    float length_;
    bool nearestOnly_;
};

template <class Visit>
class AabbQuery final : public b2QueryCallback {
  public:
    explicit AabbQuery(Visit visit) : visit_(visit) {}
    bool ReportFixture(b2Fixture* fixture) override {
        visit_(fixture);
        return true;
    }

  private:
    Visit visit_;
};

// The part [t0, t1] of the planar ray o + d t, 0 <= t <= length, that lies where
// coordinates are usable (within kMaxCoordinate, with a margin for shapes at the edge);
// false when none does. In double: a ray from 1e30 must not round onto itself.
bool ClipToUsableRange(Vec3 o, Vec3 d, float length, double& t0, double& t1) {
    constexpr double kLimit = 2.0 * kMaxCoordinate;
    t0 = 0;
    t1 = length;
    const double origin[2] = {o.x, o.y};
    const double direction[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] == 0) {
            if (std::fabs(origin[axis]) > kLimit)
                return false;
            continue;
        }
        double a = (-kLimit - origin[axis]) / direction[axis];
        double b = (kLimit - origin[axis]) / direction[axis];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1;
}

b2AABB BoxAround(Vec2 a, Vec2 b) {
    b2AABB box;
    box.lowerBound.Set(std::min(a.x, b.x) - kPointPadding, std::min(a.y, b.y) - kPointPadding);
    box.upperBound.Set(std::max(a.x, b.x) + kPointPadding, std::max(a.y, b.y) + kPointPadding);
    return box;
}

}  // namespace

void PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, bool nearestOnly,
                           std::vector<RaycastHit>& hits) {
    hits.clear();
    SyncForQuery();
    auto accept = [&](const ColliderRecord& record) {
        return Accepts(record, layerMask, triggers);
    };
    Vec3 o = ray.origin;
    Vec3 d = ray.direction;
    if (std::fabs(d.z) < kPlanarTolerance) {
        float length = std::min(maxDistance, kLongestPlanarRay);
        // Only the usable stretch, and never a segment whose end rounds onto its start:
        // the library stops the program on one.
        double t0 = 0;
        double t1 = 0;
        if (!ClipToUsableRange(o, d, length, t0, t1))
            return;
        const b2Vec2 from(static_cast<float>(o.x + d.x * t0), static_cast<float>(o.y + d.y * t0));
        const b2Vec2 to(static_cast<float>(o.x + d.x * t1), static_cast<float>(o.y + d.y * t1));
        if (!((to - from).LengthSquared() > 0) || !from.IsValid() || !to.IsValid())
            return;
        PlanarCast cast(accept, o, static_cast<float>(t0), static_cast<float>(t1 - t0), nearestOnly,
                        hits);
        world_.RayCast(&cast, from, to);
    } else {
        // Only the stretch of the ray between the nearest and farthest collider's z.
        float t1 = (plateZMin_ - o.z) / d.z;
        float t2 = (plateZMax_ - o.z) / d.z;
        float near = std::max(0.0f, std::min(t1, t2));
        float far = std::min(maxDistance, std::max(t1, t2));
        if (activeColliders_.empty() || near > far)
            return;
        Vec3 normal{0, 0, d.z > 0 ? -1.0f : 1.0f};
        AabbQuery query([&](b2Fixture* fixture) {
            const ColliderRecord& record = RecordOf(fixture);
            if (!accept(record))
                return;
            float t = (record.plateZ - o.z) / d.z;
            if (t < 0 || t > maxDistance)
                return;
            Vec3 p = o + d * t;
            if (fixture->TestPoint(b2Vec2(p.x, p.y)))
                hits.push_back(MakeHit(record, p, normal, t));
        });
        world_.QueryAABB(&query, BoxAround((o + d * near).XY(), (o + d * far).XY()));
    }
    SortHits(hits, seenScratch_);
    if (nearestOnly && hits.size() > 1)
        hits.erase(hits.begin() + 1, hits.end());
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vec3 point, int layerMask,
                                                  QueryTriggerInteraction triggers,
                                                  bool firstOnly) {
    SyncForQuery();
    std::vector<const ColliderRecord*> found;
    AabbQuery query([&](b2Fixture* fixture) {
        const ColliderRecord& record = RecordOf(fixture);
        if (Accepts(record, layerMask, triggers) && fixture->TestPoint(b2Vec2(point.x, point.y)) &&
            std::find(found.begin(), found.end(), &record) == found.end())
            found.push_back(&record);
    });
    world_.QueryAABB(&query, BoxAround(point.XY(), point.XY()));
    std::sort(found.begin(), found.end(), [](const ColliderRecord* a, const ColliderRecord* b) {
        if (a->plateZ != b->plateZ)
            return a->plateZ < b->plateZ;
        return a->collider->InstanceId() < b->collider->InstanceId();
    });
    std::vector<Collider*> out;
    for (const ColliderRecord* record : found) {
        out.push_back(record->collider);
        if (firstOnly)
            break;
    }
    return out;
}

}  // namespace engine::physics_detail
