/*
 * Computes one box around a weighted set of objects. BoundingBox goes over the members twice,
 * because the weighted centre must be known before a member can be pulled toward it. The same
 * Counts test decides in both passes and in IsEmpty, so they agree on who takes part.
 */
#include "engine/camera/TargetGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

bool Counts(const TargetGroup::Member& member) {
    return member.object && member.weight > 0;
}

}  // namespace

void TargetGroup::AddMember(Transform& target, float weight, float radius) {
    if (FindMember(target) >= 0)
        return;
    members_.push_back({&target.gameObject(), weight, radius});
}

void TargetGroup::RemoveMember(const Transform& target) {
    int index = FindMember(target);
    if (index >= 0)
        members_.erase(members_.begin() + index);
}

int TargetGroup::FindMember(const Transform& target) const {
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].object.Get() == &target.gameObject())
            return static_cast<int>(i);
    return -1;
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(members_.begin(), members_.end(), Counts);
}

Bounds TargetGroup::BoundingBox() const {
    Vec3 weighted{};
    float totalWeight = 0;
    for (const Member& member : members_) {
        if (!Counts(member))
            continue;
        weighted += member.object->transform().Position() * member.weight;
        totalWeight += member.weight;
    }
    // Reached with zero only when no member counts; it also guards the division below.
    if (totalWeight <= 0)
        return {transform().Position(), {}};
    Vec3 centre = weighted / totalWeight;
    bool first = true;
    Vec3 lo{}, hi{};
    for (const Member& member : members_) {
        if (!Counts(member))
            continue;
        // Members at x = 0 (weight 1, radius 0) and x = 10 (weight 0.25, radius 4) have their
        // centre at 2. The second is pulled to 2 + 0.25 * 8 = 4 with radius 1, so the box spans 0
        // to 5.
        float pull = std::min(member.weight, 1.0f);
        Vec3 at = Vec3::LerpUnclamped(centre, member.object->transform().Position(), pull);
        float r = std::max(member.radius, 0.0f) * pull;
        Vec3 memberLo = at - Vec3{r, r, r};
        Vec3 memberHi = at + Vec3{r, r, r};
        // The first member sets the corners outright; merging with the zeroed lo and hi would drag
        // the world origin into the box.
        lo = first ? memberLo
                   : Vec3{std::min(lo.x, memberLo.x), std::min(lo.y, memberLo.y),
                          std::min(lo.z, memberLo.z)};
        hi = first ? memberHi
                   : Vec3{std::max(hi.x, memberHi.x), std::max(hi.y, memberHi.y),
                          std::max(hi.z, memberHi.z)};
        first = false;
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
