/*
 * Turns Box2D's contact callbacks into enter and exit events for components. Box2D reports
 * contacts per fixture pair, so BeginContact and EndContact use CountTouch to reduce them to one
 * enter and one exit per collider pair, appended to events_. PostSolve adds the solver's impulse
 * to an enter event that is still waiting. Dispatch, called once the step is over, hands the
 * events to Deliver, which serves both sides in turn.
 */
#include "engine/physics/detail/ContactRecorder.h"

#include <algorithm>

#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::physics_detail {

namespace {

constexpr int kMaxDispatchRounds = 8;

// The fixture's user data must hold the address of its ColliderRecord, so a record has to stay in
// place for as long as its fixtures exist.
ColliderRecord& RecordOf(b2Fixture* fixture) {
    return *reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

Vec2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

b2Vec2 RelativeVelocity(b2Fixture* a, b2Fixture* b, b2Vec2 at) {
    return b->GetBody()->GetLinearVelocityFromWorldPoint(at) -
           a->GetBody()->GetLinearVelocityFromWorldPoint(at);
}

bool Receives(const GameObject& object) {
    return object.IsAlive() && !object.IsDestroyScheduled() && object.ActiveInHierarchy();
}

// The components that hear about the receiver's contacts: those of its object, then
// those of its body's object when the body lives above it.
void ReceiversOf(const Collider& receiver, std::vector<Ref<Component>>& out) {
    out.clear();
    auto add = [&](const GameObject& object) {
        if (!Receives(object))
            return;
        for (const auto& component : object.Components())
            out.emplace_back(component.get());
    };
    add(receiver.gameObject());
    Rigidbody* body = receiver.AttachedRigidbody();
    // A body on the collider's own object is left out here, or its components would be told twice.
    if (body && &body->gameObject() != &receiver.gameObject())
        add(body->gameObject());
}

// Fills `collision` (its contact list keeps its memory from one contact to the next).
void MakeCollision(const ContactEvent& event, const Collider& receiver, Collider& other,
                   bool receiverIsA, Collision& collision) {
    // The event holds b's view; a sees everything mirrored.
    float toReceiver = receiverIsA ? -1.0f : 1.0f;
    // Box2D's normal runs from fixture A to fixture B, so for b it already points toward the
    // receiver.
    Vec2 normal = event.normal * toReceiver;
    float z = receiver.transform().Position().z;
    collision.gameObject = &other.gameObject();
    collision.collider = &other;
    collision.contacts.clear();
    for (int i = 0; i < event.pointCount; ++i) {
        Vec2 p = event.points[static_cast<std::size_t>(i)];
        collision.contacts.push_back({Vec3{p.x, p.y, z}, Vec3(normal)});
    }
    // The sign is opposite because the event stores b's velocity minus a's, which is already other
    // minus receiver for a. A ball a falling at (0, -3) onto a resting block b stores (0, 3); a
    // receives (0, 3) and b receives (0, -3).
    collision.relativeVelocity = Vec3(event.relativeVelocity * -toReceiver);
    collision.impulse = Vec3(event.impulseOnB * toReceiver);
}

// `receivers` and `collision` are the recorder's scratch: handlers never dispatch, so one
// of each serves every delivery.
void DeliverSide(const ContactEvent& event, const Ref<Collider>& receiver,
                 const Ref<Collider>& other, bool receiverIsA,
                 std::vector<Ref<Component>>& receivers, Collision& collision) {
    ReceiversOf(*receiver, receivers);
    if (!event.trigger)
        MakeCollision(event, *receiver, *other, receiverIsA, collision);
    for (const Ref<Component>& ref : receivers) {
        // An earlier handler may have destroyed either side.
        Collider* otherCollider = other.Get();
        // The collision holds a plain pointer to the other collider, so delivery stops altogether
        // once that is gone; a component that is merely disabled is skipped below.
        if (!otherCollider || !receiver)
            return;
        Component* component = ref.Get();
        if (!component || !component->IsActiveAndEnabled() || !Receives(component->gameObject()))
            continue;
        if (event.trigger) {
            event.enter ? World::SendTriggerEnter(*component, *otherCollider)
                        : World::SendTriggerExit(*component, *otherCollider);
        } else {
            event.enter ? World::SendCollisionEnter(*component, collision)
                        : World::SendCollisionExit(*component, collision);
        }
    }
}

}  // namespace

// Returns the pair's count after the change. The key is ordered by address, so (a, b) and (b, a)
// share one entry. Two fixtures of one collider landing on a block give 1 and 2, leaving gives 1
// and 0; the callers act on the first 1 and the last 0. An unknown pair gives -1, which EndContact
// ignores.
int ContactRecorder::CountTouch(const ColliderRecord& a, const ColliderRecord& b, int delta) {
    Pair key = &a < &b ? Pair{&a, &b} : Pair{&b, &a};
    auto it = std::find_if(touching_.begin(), touching_.end(),
                           [&key](const Touch& t) { return t.pair == key; });
    if (it == touching_.end()) {
        if (delta < 0)
            return -1;  // never counted: nothing to end
        touching_.push_back({key, 0});
        it = touching_.end() - 1;
    }
    int count = it->count += delta;
    // The last entry fills the gap; the order in touching_ has no meaning, as entries are found by
    // key.
    if (count <= 0) {
        *it = touching_.back();
        touching_.pop_back();
    }
    return count;
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderRecord& ra = RecordOf(fa);
    ColliderRecord& rb = RecordOf(fb);
    if (CountTouch(ra, rb, +1) != 1)
        return;
    ContactEvent event;
    event.trigger = fa->IsSensor() || fb->IsSensor();
    event.a = ra.collider;
    event.b = rb.collider;
    // Sensors have no contact points, so their relative velocity is taken at b's centre of mass.
    b2Vec2 at = fb->GetBody()->GetWorldCenter();
    if (!event.trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        event.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < event.pointCount; ++i)
            event.points[static_cast<std::size_t>(i)] = ToVec(manifold.points[i]);
        event.normal = ToVec(manifold.normal);
        if (event.pointCount > 0)
            at = manifold.points[0];
        // An index, not a pointer, because events_ may move as it grows. It is the place the event
        // takes when pushed below, so nothing may be pushed in between.
        impulseLinks_.push_back({contact, events_.size()});
    }
    event.relativeVelocity = ToVec(RelativeVelocity(fa, fb, at));
    events_.push_back(std::move(event));
}

void ContactRecorder::EndContact(b2Contact* contact) {
    // Done before any early return: Box2D reuses the memory of contacts, and a new one at the same
    // address would otherwise add its impulse to this one's event.
    std::erase_if(impulseLinks_, [&](const ImpulseLink& l) { return l.contact == contact; });
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderRecord& ra = RecordOf(fa);
    ColliderRecord& rb = RecordOf(fb);
    if (CountTouch(ra, rb, -1) != 0)
        return;
    ContactEvent event;
    event.enter = false;
    event.trigger = fa->IsSensor() || fb->IsSensor();
    event.a = ra.collider;
    event.b = rb.collider;
    event.relativeVelocity = ToVec(RelativeVelocity(fa, fb, fb->GetBody()->GetWorldCenter()));
    events_.push_back(std::move(event));
}

void ContactRecorder::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    // Links exist just for contacts that opened a pair and whose event is undelivered, so the
    // impulses of a lasting contact are dropped here.
    auto link = std::find_if(impulseLinks_.begin(), impulseLinks_.end(),
                             [&](const ImpulseLink& l) { return l.contact == contact; });
    if (link == impulseLinks_.end())
        return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // The same tangent as in Box2D's solver, so friction gets the right sign: normal (0, 1) gives
    // (1, 0). Normal impulses 2 and 3 with tangent impulses 0.5 and 0 then total (0.5, 5).
    b2Vec2 tangent = b2Cross(manifold.normal, 1.0f);
    b2Vec2 total(0, 0);
    for (int i = 0; i < impulse->count; ++i)
        total +=
            impulse->normalImpulses[i] * manifold.normal + impulse->tangentImpulses[i] * tangent;
    // Added up, since Box2D can solve a contact more than once in a step with continuous
    // collision.
    events_[link->event].impulseOnB += ToVec(total);
}

void ContactRecorder::Deliver(const ContactEvent& event) {
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b)
        return;
    bool aFirst = a->InstanceId() < b->InstanceId();
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the collider with the lower instance id: if that is b, aFirst is false and b
        // receives first.
        bool receiverIsA = (side == 0) == aFirst;
        const Ref<Collider>& receiver = receiverIsA ? event.a : event.b;
        const Ref<Collider>& other = receiverIsA ? event.b : event.a;
        if (!receiver || !other)
            return;
        DeliverSide(event, receiver, other, receiverIsA, receivers_, collision_);
    }
}

void ContactRecorder::Dispatch() {
    // The limit ends a chain of handlers that keep causing events; what is left after the last
    // round stays in events_ for the next Dispatch.
    for (int round = 0; round < kMaxDispatchRounds && !events_.empty(); ++round) {
        // Handlers may record new events (a further round): deliver from the other list.
        delivering_.swap(events_);
        // The links index the list that was just swapped out; kept, they would point at unrelated
        // new events.
        impulseLinks_.clear();
        for (const ContactEvent& event : delivering_)
            Deliver(event);
        delivering_.clear();
    }
}

void ContactRecorder::Clear() {
    events_.clear();
    delivering_.clear();
    impulseLinks_.clear();
    // With the counts gone, a late EndContact for an old pair gets -1 and records nothing.
    touching_.clear();
}

}  // namespace engine::physics_detail
