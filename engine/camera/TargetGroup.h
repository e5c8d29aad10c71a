#pragma once
// A group of objects a camera should keep in view: members with a weight and a radius,
// and the box that holds them. A member's pull on the box grows with its weight from 0
// to 1: its sphere is moved from the group's weighted centre toward the member, and
// grown, by min(weight, 1). Members of weight 0 or less, and destroyed ones, do not
// count. Weights may be changed at any time (a tween fading a member in or out).

#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

class TargetGroup final : public Component {
  public:
    struct Member {
        Ref<GameObject> object;
        float weight = 1;
        float radius = 0;
    };

    // Adds a member; an object that is already one stays one, as it was.
    void AddMember(Transform& target, float weight, float radius);
    void RemoveMember(const Transform& target);
    // The index of the member, or -1.
    int FindMember(const Transform& target) const;
    std::vector<Member>& Members() { return members_; }
    const std::vector<Member>& Members() const { return members_; }

    // No member counts.
    bool IsEmpty() const;
    // The box around the members' weighted spheres; zero size at the group's own
    // position while it is empty.
    Bounds BoundingBox() const;

  private:
    std::vector<Member> members_;
};

}  // namespace engine
