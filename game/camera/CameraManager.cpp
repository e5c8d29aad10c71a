/*
 * Fits the scene to the field's width and then leads the view by moving a target object instead of
 * the camera. Init has to run before SetPosition, which relies on the centre line and lowest point
 * stored there. The follow body's vertical damping is shared state: MoveTarget uses it as its
 * tween's duration, SetActive switches it, and SetOffset blends it and records it in _beginDamping
 * for SetActive to restore. The move, the offset and each group member's weight have their own
 * tweens, and a new one replaces its predecessor.
 */
#include "game/camera/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenFactory.h"
#include "game/camera/CameraCollision.h"

namespace Scripts::CameraSystems {

namespace {

// Walls stand well behind the field so that blocks and the ball draw over them.
constexpr float kWallDepth = 10.5f;

void SetWorldX(engine::GameObject* object, float x) {
    if (!object)
        return;
    engine::Vec3 position = object->transform().Position();
    position.x = x;
    object->transform().SetPosition(position);
}

void SetLocalScaleX(engine::GameObject* object, float x) {
    if (!object)
        return;
    engine::Vec3 scale = object->transform().LocalScale();
    scale.x = x;
    object->transform().SetLocalScale(scale);
}

void SetMaterial(engine::GameObject* object, const engine::MaterialPtr& material) {
    if (!object)
        return;
    if (auto* renderer = object->GetComponent<engine::Renderer>())
        renderer->SetSharedMaterial(material);
}

}  // namespace

void CameraManager::Awake() {
    LookUpFollowBody();
}

// Called from both Awake and Init, so the order of those two does not matter. A camera that is
// already set is kept.
void CameraManager::LookUpFollowBody() {
    if (!_vCamTrans)
        _vCamTrans = vCam;
}

engine::FollowBody* CameraManager::FollowBodyOrNull() const {
    engine::VirtualCamera* camera = _vCamTrans ? _vCamTrans.Get() : vCam.Get();
    return camera ? &camera->Body() : nullptr;
}

// Makes a tween ignore the time scale exactly when the camera brain does, so the target and the
// camera keep the same pace while the game is slowed or paused. Without a brain the tween follows
// scaled time.
engine::Tween& CameraManager::OnBrainClock(engine::Tween& tween) const {
    const engine::CameraBrain* b = brain.Get();
    return tween.SetUpdate(b && b->IgnoreTimeScale());
}

// --- level setup ---

void CameraManager::Init(int widthL, int widthR, float bottomPoint, engine::MaterialPtr bgMaterial,
                         engine::MaterialPtr wallMaterial) {
    LookUpFollowBody();
    _bottomPoint = bottomPoint;
    _centerPositionX = CenterLineOf(widthL, widthR);
    // The extra 1 is the middle column: 3 left and 3 right give a width of 7 and a halfWidth of 4,
    // so the walls go to x -4 and 4 and the background is scaled to 7.
    const int width = widthL + widthR + 1;
    const float halfWidth = static_cast<float>(width + 1) * 0.5f;

    PlaceWall(wallLeft.Get(), -halfWidth, wallMaterial);
    PlaceWall(wallRight.Get(), halfWidth, wallMaterial);
    SetLocalScaleX(bg.Get(), static_cast<float>(width));
    SetLocalScaleX(safeBar.Get(), static_cast<float>(width));
    SetMaterial(bg.Get(), bgMaterial);

    if (engine::GameObject* target = targetObject.Get()) {
        SetWorldX(target, _centerPositionX);
        // Read back after the move, so the stored goal starts out equal to where the target
        // stands.
        _targetPosition = target->transform().Position();
    }
    // After the follow target: the scene may hang the edges under it.
    SetWorldX(baseTargetLeft.Get(), -halfWidth);
    SetWorldX(baseTargetRight.Get(), halfWidth);
    JumpCameraTo(_centerPositionX);
}

void CameraManager::PlaceWall(engine::GameObject* wall, float x,
                              const engine::MaterialPtr& material) {
    if (!wall)
        return;
    wall->transform().SetLocalPosition({x, 0, kWallDepth});
    SetMaterial(wall, material);
}

// The real camera goes to the field's centre line and the virtual one is put where it
// is at once, so no damping from before carries over.
void CameraManager::JumpCameraTo(float x) {
    // The brain's own output camera comes first; the main camera is the fallback.
    engine::Camera* camera = brain ? brain->OutputCamera() : nullptr;
    if (!camera)
        camera = engine::Camera::main();
    if (camera)
        SetWorldX(&camera->gameObject(), x);
    if (engine::VirtualCamera* virtualCamera = vCam.Get()) {
        engine::Transform& place = virtualCamera->transform();
        // Height and depth come from the real camera, so both cameras end up in one place. With no
        // real camera the virtual one keeps its own and only x changes.
        engine::Vec3 position = camera ? camera->transform().Position() : place.Position();
        position.x = x;
        virtualCamera->SetPreviousStateIsValid(false);
        virtualCamera->ForceCameraPosition(position, place.Rotation());
    }
}

// --- follow ---

void CameraManager::SetPosition(engine::Vec3 point) {
    engine::GameObject* target = targetObject.Get();
    if (!target || !std::isfinite(point.y))
        return;  // a broken contact point must not throw the camera away
    // The target never goes below the level's lowest point: with _bottomPoint at -10, a contact at
    // -12 gives -10.
    const float y = std::max(point.y, _bottomPoint);
    // Compares with where the target is now, not with where a running tween is heading.
    if (target->transform().Position().y < y)
        return;  // the camera only moves down
    if (!_isActive)
        return;
    // The contact's x is dropped, which keeps the view on the centre line however far the ball
    // strays sideways.
    _targetPosition = {_centerPositionX, y, point.z};
    MoveTarget();
}

// Expects targetObject to be set, which SetPosition checks before calling.
void CameraManager::MoveTarget() {
    engine::GameObject* target = targetObject.Get();
    // Stops the previous move first, so that two tweens never write the same position.
    _doMove.Kill();
    const engine::FollowBody* body = FollowBodyOrNull();
    const float damping = body ? body->damping.y : 0;
    engine::Transform& place = target->transform();
    // Written as a negation so that a NaN damping also lands here and places the target at once.
    if (!(damping > 0)) {
        place.SetPosition(_targetPosition);
        return;
    }
    // The damping serves as the duration: 0.5 gives a move of length 0.5, starting from the
    // target's present position.
    _doMove = engine::DoMove<engine::Vec3>(
        *target, [&place] { return place.Position(); },
        [&place](engine::Vec3 p) { place.SetPosition(p); }, _targetPosition, damping);
    OnBrainClock(_doMove);
}

// While inactive, SetPosition ignores new points. Switching back on restores the damping last
// recorded by SetOffset, not a fixed value.
void CameraManager::SetActive(bool flag) {
    if (engine::FollowBody* body = FollowBodyOrNull())
        body->damping.y = flag ? _beginDamping : kFrozenDamping;
    _isActive = flag;
}

// --- framing offset ---

CameraFraming CameraManager::FramingFor(Scripts::Player::CameraUpdateMode mode) {
    // Following every frame, the camera looks ahead below the ball; otherwise it eases
    // after the contact points with the ball a little above the centre.
    if (mode == Scripts::Player::CameraUpdateMode::Always)
        return {{0, 3}, 0};
    // The second number is the damping: once in force, 0.5 makes MoveTarget ease, while the 0
    // above makes it jump.
    return {{0, -1.5f}, 0.5f};
}

// Blends the pivot's offset and the vertical damping together, starting from their present values,
// so a call during an earlier blend carries on from there without a jump. From offset y 3 and
// damping 0 to -1.5 and 0.5, the halfway point is 0.75 and 0.25.
void CameraManager::SetOffset(engine::Vec2 offset, float damping) {
    engine::GameObject* pivot = targetObjectPivot.Get();
    const engine::Vec3 from = pivot ? pivot->transform().LocalPosition() : engine::Vec3{};
    const engine::FollowBody* body = FollowBodyOrNull();
    const float fromDamping = body ? body->damping.y : _beginDamping;
    const engine::Vec3 to{offset.x, offset.y, 0};
    _doOffset.Kill();
    _doOffset = engine::FromTo<float>(
                    [this, from, to, fromDamping, damping](float t) {
                        t = std::clamp(t, 0.0f, 1.0f);
                        // Looked up again at each step, as the pivot may have gone since the tween
                        // began.
                        if (engine::GameObject* p = targetObjectPivot.Get())
                            p->transform().SetLocalPosition(from + (to - from) * t);
                        const float d = fromDamping + (damping - fromDamping) * t;
                        if (engine::FollowBody* b = FollowBodyOrNull())
                            b->damping.y = d;
                        // Recorded at each step, so SetActive(true) restores the right damping
                        // even in the middle of a blend.
                        _beginDamping = d;
                    },
                    0.0f, 1.0f, kOffsetDuration)
                    .SetLink(*this)
                    .OnComplete([this] { _doOffset = {}; });
    OnBrainClock(_doOffset);
}

// --- target group ---

void CameraManager::AddTarget(engine::Transform& target, float duration, float weight,
                              float radius) {
    engine::TargetGroup* group = targetGroup.Get();
    if (!group)
        return;
    // Joins with weight 0 and is then blended in, so that the group's framing does not jump.
    group->AddMember(target, 0, radius);
    // A fade-out from RemoveTarget may still be running for this target; left alone, it would pull
    // the weight back to 0 and remove the member at its end.
    KillWeightTween(target.gameObject().InstanceId());
    TweenWeight(target, weight, duration, false);
}

void CameraManager::RemoveTarget(engine::Transform& target, float duration) {
    engine::TargetGroup* group = targetGroup.Get();
    // A target that is not in the group has nothing to fade, so no tween is made for it.
    if (!group || group->FindMember(target) < 0)
        return;
    KillWeightTween(target.gameObject().InstanceId());
    TweenWeight(target, 0, duration, true);
}

void CameraManager::KillWeightTween(std::int64_t member) {
    auto running = _doMembers.find(member);
    if (running == _doMembers.end())
        return;
    // The handle is copied because erasing the entry destroys the stored one. By the time the
    // tween is killed, the map no longer lists it.
    engine::Tween tween = running->second;
    _doMembers.erase(running);
    tween.Kill();
}

// Moves a member's weight to `to`, at once or over `duration`, and removes the member afterwards
// if asked. Callers first kill any tween for the same member, so the map holds at most one per id.
void CameraManager::TweenWeight(engine::Transform& target, float to, float duration,
                                bool removeAtEnd) {
    const std::int64_t id = target.gameObject().InstanceId();
    engine::Ref<engine::GameObject> member = &target.gameObject();
    engine::Ref<engine::TargetGroup> group = targetGroup;
    // Finds the weight afresh for every read and write, since a member's index can change as
    // others leave the group. Null means the member or the group is gone, and the tween then
    // writes nothing.
    auto weightOf = [member, group]() -> float* {
        if (!member || !group)
            return nullptr;
        const int index = group->FindMember(member->transform());
        return index < 0 ? nullptr : &group->Members()[static_cast<std::size_t>(index)].weight;
    };
    // The id is captured by value, so the map entry can be dropped even when the target no longer
    // exists.
    auto finish = [this, id, member, group, removeAtEnd] {
        _doMembers.erase(id);
        if (removeAtEnd && member && group)
            group->RemoveMember(member->transform());
    };
    // No tween is made here, so the closing step has to be called directly; its erase then finds
    // no entry, which does no harm.
    if (!(duration > 0)) {
        if (float* weight = weightOf())
            *weight = to;
        finish();
        return;
    }
    engine::Tween tween = engine::To<float>(
                              *this,
                              [weightOf] {
                                  const float* weight = weightOf();
                                  return weight ? *weight : 0.0f;
                              },
                              [weightOf](float value) {
                                  if (float* weight = weightOf())
                                      *weight = value;
                              },
                              to, duration)
                              .SetEase(engine::Ease::Linear)
                              .OnComplete(finish);
    OnBrainClock(tween);
    // Kept under the target's id so that a later AddTarget or RemoveTarget can stop it.
    _doMembers[id] = tween;
}

// --- shake and collision ---

void CameraManager::CameraShake(engine::Vec3 impact) {
    if (engine::ImpulseSource* source = impulseSource.Get())
        source->GenerateImpulse(impact);
}

// Forces a rebuild even when ViewChanged sees no difference. Both the collision extension and the
// virtual camera are needed, as the mesh is built in that camera's local space.
void CameraManager::CameraCollisionForceUpdate() {
    CameraCollision* collision = cameraCollision.Get();
    engine::VirtualCamera* camera = vCam.Get();
    if (collision && camera)
        collision->UpdateMesh(*camera, true);
}

}  // namespace Scripts::CameraSystems
