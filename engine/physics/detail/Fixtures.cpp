// Bodies and fixtures: colliders' outlines turned into Box2D shapes on their bodies,
// and the mass the Rigidbody asks for.

#include <algorithm>
#include <array>
#include <cmath>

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

// One shape's share of its body's mass at density 1, about the shape's own centre.
struct ShapeMass {
    double area = 0;
    double cx = 0, cy = 0;  // centroid, in the body's frame
    double inertia = 0;     // about the centroid
};

// In double and about a point of the shape itself: the library's own sums take the
// inertia about the body's origin in float, which loses a small shape far from it
// entirely (and then stops the program on a "negative" inertia).
ShapeMass MassOf(const b2Shape& shape) {
    ShapeMass m;
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        const double r = circle.m_radius;
        m.area = b2_pi * r * r;
        m.cx = circle.m_p.x;
        m.cy = circle.m_p.y;
        m.inertia = 0.5 * m.area * r * r;
        return m;
    }
    if (shape.GetType() != b2Shape::e_polygon)
        return m;
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    const int n = polygon.m_count;
    if (n < 3)
        return m;
    double ox = 0, oy = 0;
    for (int i = 0; i < n; ++i) {
        ox += polygon.m_vertices[i].x;
        oy += polygon.m_vertices[i].y;
    }
    ox /= n;
    oy /= n;
    double area = 0, cx = 0, cy = 0, inertia = 0;
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = polygon.m_vertices[i];
        const b2Vec2& b = polygon.m_vertices[(i + 1) % n];
        const double e1x = a.x - ox, e1y = a.y - oy;
        const double e2x = b.x - ox, e2y = b.y - oy;
        const double cross = e1x * e2y - e1y * e2x;
        const double triangle = 0.5 * cross;
        area += triangle;
        cx += triangle * (e1x + e2x) / 3;
        cy += triangle * (e1y + e2y) / 3;
        const double xx = e1x * e1x + e2x * e1x + e2x * e2x;
        const double yy = e1y * e1y + e2y * e1y + e2y * e2y;
        inertia += (0.25 / 3.0 * cross) * (xx + yy);
    }
    if (!(area > 0))
        return m;
    cx /= area;
    cy /= area;
    m.area = area;
    m.cx = ox + cx;
    m.cy = oy + cy;
    m.inertia = inertia - area * (cx * cx + cy * cy);
    return m;
}

b2FixtureDef FixtureDefFor(const Collider& collider, ColliderRecord& record) {
    b2FixtureDef def;
    // The mass is ours to sum (ApplyMass): at density 0 the library never sums it itself.
    def.density = 0;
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
        // Cut on the stack: re-shaping a moved collider allocates nothing.
        ForEachConvexPiece(hull, b2_maxPolygonVertices, [&](std::span<const Vec2> piece) {
            std::array<b2Vec2, b2_maxPolygonVertices> corners;
            for (std::size_t i = 0; i < piece.size(); ++i)
                corners[i].Set(piece[i].x, piece[i].y);
            b2PolygonShape polygon;
            polygon.Set(corners.data(), static_cast<int32>(piece.size()));
            def.shape = &polygon;
            record.fixtures.push_back(body->CreateFixture(&def));
        });
    }
    record.body->massDirty = true;
}

void PhysicsWorld::ApplyMass(BodyRecord& record) {
    record.massDirty = false;
    b2Body* body = record.body;
    if (!body || !record.rigidbody || body->GetType() != b2_dynamicBody)
        return;
    // The shapes at density 1, summed about their common centre.
    double area = 0, cx = 0, cy = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const ShapeMass m = MassOf(*f->GetShape());
        area += m.area;
        cx += m.area * m.cx;
        cy += m.area * m.cy;
    }
    const float mass = record.rigidbody->Mass();
    b2MassData data;
    data.mass = mass;
    data.center.SetZero();
    data.I = 0;
    if (area > 0) {
        cx /= area;
        cy /= area;
        double aboutCentre = 0;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const ShapeMass m = MassOf(*f->GetShape());
            const double dx = m.cx - cx;
            const double dy = m.cy - cy;
            aboutCentre += m.inertia + m.area * (dx * dx + dy * dy);
        }
        // Scale the turning inertia with the mass asked for.
        const auto inertia = static_cast<float>(aboutCentre * (mass / area));
        data.center.Set(static_cast<float>(cx), static_cast<float>(cy));
        // The library takes the inertia about the body's origin and subtracts the centre's
        // share again, in float: keep it only when that gives it back positive and large
        // enough to survive; otherwise the body does not turn.
        const float offCentre = mass * b2Dot(data.center, data.center);
        const float aboutOrigin = inertia + offCentre;
        if (inertia > 1e-6f * std::max(1.0f, offCentre) && aboutOrigin - offCentre > 0 &&
            std::isfinite(aboutOrigin))
            data.I = aboutOrigin;
    }
    body->SetMassData(&data);
}

}  // namespace engine::physics_detail
