/*
 * Computes world poses by walking the parent chain on each call, reorders and relinks children,
 * and tracks which watched transforms have to be looked at again. Each transform counts the
 * watches in its whole subtree, itself included, so listing can skip branches without any; the
 * counts must be corrected up the ancestors whenever a watch or a parent link changes. Listed
 * transforms wait in one shared list until TakeMoved empties it.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// The watched transforms that moved since the watcher last asked.
std::vector<Transform*>& MovedList() {
    // Never freed, so a transform destroyed during static destruction can still take itself off
    // the list.
    static auto* list = new std::vector<Transform*>();
    return *list;
}

Vec3 SafeDivide(Vec3 v, Vec3 s) {
    // An axis with almost no scale has no inverse and gives 0 instead of infinity: 6 / 2 is 3, but
    // 6 / 0 is 0. A point on such an axis cannot be recovered.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

bool IsIdentity(const Quaternion& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

// Holders and pool parents sit at the origin, unrotated and unscaled: moving an object
// of unit rotation between two such chains keeps its local pose as it is, which is what
// the round trip through world space gives back.
bool ChainIsIdentity(const Transform* t) {
    for (; t; t = t->Parent())
        if (!(t->LocalPosition() == Vec3{}) || !IsIdentity(t->LocalRotation()) ||
            !(t->LocalScale() == Vec3{1, 1, 1}))
            return false;
    return true;
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 scaled = Vec3::Scale(local, localScale_);
    // Scale, then rotation, then translation: x = 1 with scale 2 at position 5 gives 7.
    // InverseTransformPoint undoes these backwards, with the outermost parent first: 7 - 5 = 2,
    // then 2 / 2 = 1.
    Vec3 p = (IsIdentity(localRotation_) ? scaled : localRotation_ * scaled) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 moved = inParent - localPosition_;
    return SafeDivide(IsIdentity(localRotation_) ? moved : localRotation_.Inverse() * moved,
                      localScale_);
}

Vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
    // Normalizing at each level keeps rounding errors from growing along a deep chain.
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world);
}

Vec3 Transform::LossyScale() const {
    // Multiplied axis by axis without regard to rotation, so a child turned 90 degrees under a
    // parent scaled (2, 1, 1) still reports 2 on its own x axis.
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* child : children_)
        if (child->owner_.Name() == childName)
            return child;
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself; SetParent relies on that to
    // refuse a transform as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent_)
        return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_)
        return;
    auto& sib = parent_->children_;
    // Relies on this transform being in its parent's list, since erasing end() is undefined.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    sib.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parent_)
        return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    sib.insert(sib.begin(), this);
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    // Has to run while parent_ is still set, because the walk starts there. The cast comes before
    // the minus sign: negating an unsigned 3 would wrap to 4294967293.
    AddToAncestorsWatches(-static_cast<std::int64_t>(watchesInTree_));
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

// --- watches ---

Transform::~Transform() {
    if (listedMoved_)
        std::erase(MovedList(), this);
    // Destroyed children go before their parents, so the counts above are still there.
    AddToAncestorsWatches(-static_cast<std::int64_t>(watchesInTree_));
}

void Transform::AddToAncestorsWatches(std::int64_t delta) {
    if (delta == 0)
        return;
    for (Transform* t = parent_; t; t = t->parent_)
        t->watchesInTree_ = static_cast<std::uint32_t>(t->watchesInTree_ + delta);
}

void Transform::AddWatch() {
    ++watches_;
    ++watchesInTree_;
    AddToAncestorsWatches(1);
    // Lists the transform at once, so a new watcher gets it from the next TakeMoved even if it has
    // not moved.
    ListWatchedInTree();
}

void Transform::RemoveWatch() {
    if (!DEEPDROP_ASSERT(watches_ > 0, "Transform::RemoveWatch without a watch"))
        return;
    // A transform already listed stays listed, so TakeMoved may still hand it out without a watch.
    --watches_;
    --watchesInTree_;
    AddToAncestorsWatches(-1);
}

void Transform::ListWatchedInTree() {
    if (watches_ > 0 && !listedMoved_) {
        listedMoved_ = true;
        MovedList().push_back(this);
    }
    // A total above the own count means watches further down: 3 in the tree with 1 here leaves 2
    // below.
    if (watchesInTree_ > watches_)
        for (Transform* child : children_)
            if (child->watchesInTree_ > 0)
                child->ListWatchedInTree();
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    auto& moved = MovedList();
    for (Transform* t : moved) {
        // Clearing the flag lets the next move list the transform again. From here on the caller
        // holds plain pointers, which the destructor does not clear.
        t->listedMoved_ = false;
        out.push_back(t);
    }
    moved.clear();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (!DEEPDROP_ASSERT(!parent || !parent->IsChildOf(*this),
                         "Transform::SetParent: \"" + owner_.Name() +
                             "\" cannot go under itself or one of its descendants"))
        return;
    if (!World::MayReparent(owner_, parent ? &parent->owner_ : nullptr))
        return;
    const Quaternion& q = localRotation_;
    // The round trip through world space normalizes the rotation, so only an exactly unit one may
    // skip it. A null parent counts as an identity chain.
    const bool keepsLocalPose = worldPositionStays &&
                                q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w == 1.0f &&
                                ChainIsIdentity(parent_) && ChainIsIdentity(parent);
    const bool movesLocalPose = worldPositionStays && !keepsLocalPose;
    // Measured before relinking, since these walk the current parent chain.
    Vec3 worldPos = movesLocalPose ? Position() : Vec3{};
    Quaternion worldRot = movesLocalPose ? Rotation() : Quaternion::Identity();
    Vec3 worldScale = movesLocalPose ? LossyScale() : Vec3{1, 1, 1};

    DetachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        AddToAncestorsWatches(watchesInTree_);
    }
    MarkChanged();
    // The local pose is still the old one here; the world pose is restored only below.
    World::OnReparented(owner_);

    if (movesLocalPose) {
        // For example, an object at x = 10 with scale 1, put under an unrotated parent at x = 4
        // with scale 2, gets local x (10 - 4) / 2 = 3 and local scale 0.5.
        SetPosition(worldPos);
        SetRotation(worldRot);
        SetLocalScale(parent_ ? SafeDivide(worldScale, parent_->LossyScale()) : worldScale);
    }
    // Comes last, so the World acts on the final pose.
    World::OnActivityChanged(owner_);
}

}  // namespace engine
