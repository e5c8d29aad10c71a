// Keeping bodies and transforms in step: transforms moved by scripts teleport their
// bodies before a step or query; dynamic bodies write their poses back after a step.

#include <sstream>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {

namespace {

std::string Describe(Vec3 v) {
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

// Once per stretch of bad poses: the body stays where it was meanwhile.
void ReportBadPose(bool& reported, const Transform& transform, const Pose& pose) {
    if (reported)
        return;
    reported = true;
    Log::Warning("Physics: \"" + transform.gameObject().Name() + "\" is at " +
                 Describe(pose.position) +
                 ", which is not finite or too far out; its body stays where it was");
}

// Remembers the raw layer so that a bad one is logged once per change, not at every sync: layer 40
// warns and gives 0, and the next call with 40 returns the stored record.layer. The caller has to
// store the result there.
int UsableLayer(ColliderRecord& record) {
    int layer = record.transform->gameObject().Layer();
    if (layer == record.rawLayer)
        return record.layer;
    record.rawLayer = layer;
    if (layer >= 0 && layer < LayerMask::kLayerCount)
        return layer;
    Log::Warning("Physics: \"" + record.collider->gameObject().Name() + "\" is on layer " +
                 std::to_string(layer) + "; layers are 0 to 31, so it counts as layer 0");
    return 0;
}

}  // namespace

// A bad pose leaves both the body and record.pose untouched, so a transform that becomes usable
// again is compared with the last recorded pose.
void PhysicsWorld::SyncRigidbody(BodyRecord& record) {
    if (!record.enabled)
        return;
    std::size_t chain = 0;
    Pose pose = WorldPoseOf(*record.transform, chain);
    if (!Usable(pose))
        return ReportBadPose(record.reportedBadPose, *record.transform, pose);
    record.reportedBadPose = false;
    if (!record.body) {
        // Created as dynamic whatever the kind; ApplyBodySettings then brings in the component's
        // settings, so the two calls belong together.
        CreateBody(record, b2_dynamicBody, pose);
        ApplyBodySettings(record);
    } else if (!(pose == record.pose)) {
        // record.pose is the transform as last synced or written back, so a difference means that
        // something other than the simulation moved it.
        Teleport(record, pose);
    }
}

void PhysicsWorld::Teleport(BodyRecord& record, const Pose& pose) {
    float angle = ZAngle(pose.rotation);
    b2Vec2 position(pose.position.x, pose.position.y);
    // A change of z alone alters the pose but not the body, and SetTransform is skipped. The pose
    // is stored regardless, or the same difference would show up at every sync.
    if (position != record.body->GetPosition() || angle != record.body->GetAngle())
        record.body->SetTransform(position, angle);
    record.pose = pose;
    record.angle = angle;
}

void PhysicsWorld::SyncCollider(ColliderRecord& record) {
    Transform& transform = *record.transform;
    std::size_t chain = 0;
    Pose pose = WorldPoseOf(transform, chain);
    if (!Usable(pose)) {
        // A body's own transform is reported once, by the body.
        bool bodysOwn =
            record.body && record.body->rigidbody && record.body->transform == &transform;
        if (!bodysOwn)
            ReportBadPose(record.reportedBadPose, transform, pose);
        return;
    }
    record.reportedBadPose = false;
    bool moved = !(pose == record.pose);
    // Stored before Attach, which creates a static body at record.pose.
    record.pose = pose;
    // The search for a rigidbody is limited to these three signs: an explicit request, a changed
    // chain value or a new rigidbody generation.
    if (record.attachDirty || chain != record.chain ||
        record.rigidbodyGeneration != rigidbodyGeneration_) {
        record.chain = chain;
        Attach(record);
    }
    if (!record.body || !record.body->body)
        return;
    if (record.ownBody && moved)
        Teleport(*record.ownBody, pose);

    int layer = UsableLayer(record);
    if (layer != record.layer) {
        // The layer is stored first; Refilter then makes Box2D decide again about contacts that
        // already exist.
        record.layer = layer;
        for (b2Fixture* fixture : record.fixtures)
            fixture->Refilter();
    }
    if (record.collider->OutlineVersion() != record.outlineVersion)
        record.shapeDirty = true;
    // Colliders on moving bodies are checked every time; static ones only when moved.
    bool onRigidbody = record.body->rigidbody != nullptr;
    if (!moved && !onRigidbody && !record.shapeDirty)
        return;
    b2Body* body = record.body->body;
    // The collider's place relative to its body. A body that carries the collider along leaves it
    // nearly the same, and the tolerant comparison absorbs rounding, so the fixtures are kept.
    PlaneFrame frame =
        PlaneFrame::Of(pose, {body->GetPosition().x, body->GetPosition().y}, body->GetAngle());
    if (record.shapeDirty || !frame.NearlyEquals(record.frame))
        BuildFixtures(record, frame);
    // The z of the shape's centre: without rotation, a pose z of 2, a scale z of 3 and a local
    // centre z of 1 give 2 + 3 * 1 = 5.
    record.plateZ =
        (pose.position + Rotate(pose.rotation, Vec3::Scale(record.localCenter, pose.scale))).z;
}

void PhysicsWorld::Attach(ColliderRecord& record) {
    record.attachDirty = false;
    record.rigidbodyGeneration = rigidbodyGeneration_;
    Rigidbody* rigidbody = FindRigidbody(*record.collider);
    BodyRecord* target = rigidbody ? rigidbody->Record() : nullptr;
    if (target && target->body && target->enabled) {
        if (record.body == target)
            return;
        // Fixtures go before the body: Box2D destroys a body's fixtures with it, which would leave
        // dangling pointers in the record.
        DestroyFixtures(record);
        DropOwnBody(record);
        record.body = target;
    } else {
        if (record.ownBody && record.body == record.ownBody.get())
            return;
        DestroyFixtures(record);
        if (record.spareBody) {
            record.ownBody = std::move(record.spareBody);
            *record.ownBody = BodyRecord{};
        } else {
            record.ownBody = std::make_unique<BodyRecord>();
        }
        record.ownBody->transform = record.transform;
        CreateBody(*record.ownBody, b2_staticBody, record.pose);
        record.body = record.ownBody.get();
    }
    // A fixture belongs to one body, so a new body needs new ones; SyncCollider builds them later
    // in the same call.
    record.shapeDirty = true;
}

// Destroys the body but keeps its BodyRecord as a spare, which the next Attach that needs a static
// body resets and reuses.
void PhysicsWorld::DropOwnBody(ColliderRecord& record) {
    if (!record.ownBody)
        return;
    DestroyBody(*record.ownBody);
    record.spareBody = std::move(record.ownBody);
}

// Needs a record that has a body. In the usual branch a transform is written just where the body
// changed, and the turn is a difference: from 0.5 to 0.75 radians adds about 14.3 degrees.
void PhysicsWorld::WriteBack(BodyRecord& record) {
    b2Vec2 p = record.body->GetPosition();
    float angle = record.body->GetAngle();
    Transform& transform = *record.transform;
    const Pose& was = record.pose;
    if (Usable(was)) {
        Vec3 position{p.x, p.y, was.position.z};
        if (!(position == was.position))
            transform.SetPosition(position);
        // Turn by what the body turned, so a tilt out of the plane is kept.
        if (angle != record.angle)
            transform.SetRotation(
                Quaternion::AngleAxis((angle - record.angle) * kRad2Deg, Vec3::Forward()) *
                was.rotation);
    } else {
        // The transform was broken while the body carried on: take the body's pose.
        float z = std::isfinite(was.position.z) ? was.position.z : 0.0f;
        transform.SetPosition({p.x, p.y, z});
        transform.SetRotation(Quaternion::AngleAxis(angle * kRad2Deg, Vec3::Forward()));
    }
    std::size_t chain = 0;
    // Read back rather than taken from the body: the world pose can differ by rounding from what
    // was set, and SyncRigidbody would take that for a script's move and teleport the body.
    record.pose = WorldPoseOf(transform, chain);
    record.angle = angle;
}

}  // namespace engine::physics_detail
