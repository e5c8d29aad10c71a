#pragma once
// Records what Box2D reports about contacts and delivers it to the components once the
// world is no longer stepping. Private to engine/physics.
//
// During a step the callbacks only append events; a pair of colliders that touch
// through several fixtures (a mesh cut into pieces) counts as one contact. Ends caused
// between steps (a fixture destroyed, a body switched or disabled) are recorded the
// same way. Dispatch() delivers the recorded events in order; what the handlers cause
// is recorded again and delivered in a further round, up to a limit.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

namespace engine::physics_detail {

struct ColliderRecord;

struct ContactEvent {
    bool enter = true;
    bool trigger = false;
    Ref<Collider> a, b;  // the colliders of Box2D's fixture A and fixture B
    int pointCount = 0;
    std::array<Vec2, 2> points{};
    Vec2 normal{};            // from a toward b
    Vec2 relativeVelocity{};  // b's velocity minus a's, at the first point
    Vec2 impulseOnB{};        // what the step's solver applied to b
};

class ContactRecorder final : public b2ContactListener {
  public:
    // Room for a busy step's contacts up front, so the first pile-up in play (the ball
    // among falling blocks and items) grows no list.
    ContactRecorder() {
        constexpr std::size_t kContacts = 32;
        events_.reserve(kContacts);
        delivering_.reserve(kContacts);
        impulseLinks_.reserve(kContacts);
        touching_.reserve(kContacts);
        receivers_.reserve(kContacts);
    }
    // Forgets which contacts of the last step still collect impulses.
    void BeginStep() { impulseLinks_.clear(); }
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    void Dispatch();
    bool HasEvents() const { return !events_.empty(); }
    // The world is going away: nothing is delivered any more.
    void Clear();

  private:
    struct ImpulseLink {
        b2Contact* contact;
        std::size_t event;
    };
    using Pair = std::pair<const void*, const void*>;
    // Few pairs touch at once (the ball, the items, the ceiling): a list, searched, keeps
    // contacts from allocating.
    struct Touch {
        Pair pair;
        int count;
    };

    // +1 or -1 on the pair's count of touching fixtures; the new count.
    int CountTouch(const ColliderRecord& a, const ColliderRecord& b, int delta);
    void Deliver(const ContactEvent& event);

    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> delivering_;  // the round being delivered
    std::vector<ImpulseLink> impulseLinks_;
    std::vector<Touch> touching_;
    // Scratch for one delivery: who hears it and what they hear.
    std::vector<Ref<Component>> receivers_;
    Collision collision_;
};

}  // namespace engine::physics_detail
