// Bodies and fixtures: colliders' outlines turned into Box2D shapes on their bodies,
// and the mass the Rigidbody asks for.

#include <array>

#include "engine/core/Log.h"
#include "engine/physics/ConvexOutline.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {

namespace {

void ReportNoShape(const Collider& collider, const std::string& why) {
    Log::Warning(std::string(collider.KindName()) + " on \"" + collider.gameObject().Name() +
                 "\": " + why + "; it meets nothing until that changes");
}

b2FixtureDef FixtureDefFor(const Collider& collider, ColliderRecord& record) {
    b2FixtureDef def;
    def.density = 1;
    def.friction = collider.Friction();
    def.restitution = collider.Bounciness();
    def.isSensor = collider.IsTrigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
    return def;
}

}  // namespace

void PhysicsWorld::CreateBody(BodyRecord& record, b2BodyType type, const Pose& pose) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = ZAngle(pose.rotation);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
    if (const Rigidbody* rigidbody = record.rigidbody) {
        // What was set before the body existed.
        def.linearVelocity.Set(rigidbody->velocity_.x, rigidbody->velocity_.y);
        def.angularVelocity = rigidbody->angularVelocity_ * kDeg2Rad;
    }
    record.body = world_.CreateBody(&def);
    record.pose = pose;
    record.angle = def.angle;
}

void PhysicsWorld::DestroyBody(BodyRecord& record) {
    if (!record.body)
        return;
    world_.DestroyBody(record.body);
    record.body = nullptr;
}

void PhysicsWorld::DestroyFixtures(ColliderRecord& record) {
    if (record.body && record.body->body) {
        for (b2Fixture* fixture : record.fixtures)
            record.body->body->DestroyFixture(fixture);
        if (!record.fixtures.empty())
            record.body->massDirty = true;
    }
    record.fixtures.clear();
}

void PhysicsWorld::BuildFixtures(ColliderRecord& record, const PlaneFrame& frame) {
    DestroyFixtures(record);
    const Collider& collider = *record.collider;
    record.frame = frame;
    record.shapeDirty = false;
    record.outlineVersion = collider.OutlineVersion();
    LocalOutline& outline = outlineScratch_;
    collider.WriteOutline(outline);
    record.localCenter = Finite(outline.center) ? outline.center : Vec3{};
    if (!outline.problem.empty())
        return ReportNoShape(collider, outline.problem);

    b2Body* body = record.body->body;
    b2FixtureDef def = FixtureDefFor(collider, record);
    if (outline.kind == LocalOutline::Kind::Circle) {
        b2CircleShape circle;
        Vec2 centre = frame.Apply(outline.center);
        circle.m_p.Set(centre.x, centre.y);
        circle.m_radius = outline.radius * frame.RadiusScale();
        if (!(circle.m_radius >= kOutlineWeldDistance) || !std::isfinite(circle.m_radius))
            return ReportNoShape(collider, "its radius is " + std::to_string(circle.m_radius) +
                                               " in the play plane, too small to meet anything");
        def.shape = &circle;
        record.fixtures.push_back(body->CreateFixture(&def));
    } else {
        std::vector<Vec2>& points = planeScratch_;
        points.clear();
        for (Vec3 p : outline.points)
            points.push_back(frame.Apply(p));
        std::vector<Vec2>& hull = hullScratch_;
        ConvexHull(points, hull, hullBuffers_);
        if (hull.size() < 3)
            return ReportNoShape(collider, "the " + outline.source +
                                               " has no area in the play plane (" +
                                               WhyNoOutline(points) + ")");
        if (hull.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
            // One polygon (every box): no pieces to cut.
            std::array<b2Vec2, b2_maxPolygonVertices> corners;
            for (std::size_t i = 0; i < hull.size(); ++i)
                corners[i].Set(hull[i].x, hull[i].y);
            b2PolygonShape polygon;
            polygon.Set(corners.data(), static_cast<int32>(hull.size()));
            def.shape = &polygon;
            record.fixtures.push_back(body->CreateFixture(&def));
            record.body->massDirty = true;
            return;
        }
        for (const std::vector<Vec2>& piece : SplitConvex(hull, b2_maxPolygonVertices)) {
            std::vector<b2Vec2> corners;
            for (Vec2 c : piece)
                corners.emplace_back(c.x, c.y);
            b2PolygonShape polygon;
            polygon.Set(corners.data(), static_cast<int32>(corners.size()));
            def.shape = &polygon;
            record.fixtures.push_back(body->CreateFixture(&def));
        }
    }
    record.body->massDirty = true;
}

void PhysicsWorld::ApplyMass(BodyRecord& record) {
    record.massDirty = false;
    b2Body* body = record.body;
    if (!body || !record.rigidbody || body->GetType() != b2_dynamicBody)
        return;
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    float mass = record.rigidbody->Mass();
    float offCentre = b2Dot(data.center, data.center);
    if (data.mass > 0) {
        // Scale the turning inertia about the centre of mass with the mass; drop it when
        // it is too small to survive the library's own arithmetic.
        float aboutCentre = (data.I - data.mass * offCentre) * (mass / data.mass);
        data.I = aboutCentre > 1e-6f * std::max(1.0f, mass * offCentre)
                     ? aboutCentre + mass * offCentre
                     : 0.0f;
    } else {
        data.center.SetZero();
        data.I = 0;
    }
    data.mass = mass;
    body->SetMassData(&data);
}

}  // namespace engine::physics_detail
