#pragma once
// Where the game camera looks. The manager owns the rig of the game scene: a follow
// target that only ever moves down the field (never below BottomPoint), a framing
// offset and follow damping chosen by how the ball drives the camera, a target group
// whose members fix the visible width, and camera shake. At level setup it also sizes
// the background, the walls and the safety bar to the field's width.
//
// The rig: the virtual camera follows targetObjectPivot, a child of targetObject; the
// manager moves targetObject and the pivot's local position is the framing offset. Every
// move is a tween on the clock of `brain` (real time when the brain ignores the time
// scale); each new move of the target stops the previous one, and each group member has
// at most one weight tween.
//
// The references below are set by the scene; any of them may be missing, and the part
// of a call that needs a missing one is skipped. A per-scene singleton; main thread.

#include <cstdint>
#include <unordered_map>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/camera/CameraUpdateMode.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::CameraSystems {

class CameraCollision;

// The framing a camera mode asks for: the follow target's offset and the vertical
// follow damping in seconds.
struct CameraFraming {
    engine::Vec2 offset;
    float damping;
};

class CameraManager : public VelmoraKit::Common::MonoSingleton<CameraManager> {
  public:
    // While frozen the follow body's vertical damping is this large: the camera holds
    // its height.
    static constexpr float kFrozenDamping = 99999;
    static constexpr float kOffsetDuration = 0.3f;

    // --- scene references ---
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<engine::VirtualCamera> vCam;
    engine::Ref<engine::ImpulseSource> impulseSource;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> safeBar;
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::GameObject> targetObjectPivot;  // child of targetObject: the offset
    engine::Ref<engine::TargetGroup> targetGroup;
    engine::Ref<engine::GameObject> baseTargetLeft;
    engine::Ref<engine::GameObject> baseTargetRight;
    engine::Ref<engine::GameObject> wallLeft;   // optional
    engine::Ref<engine::GameObject> wallRight;  // optional
    engine::Ref<CameraCollision> cameraCollision;

    // Level setup: the field spans columns -widthL to widthR and reaches down to
    // bottomPoint. Places the width members, the walls, the follow target and the camera
    // on the field and sizes the background and the safety bar to it. A wall without a
    // renderer keeps its material.
    void Init(int widthL, int widthR, float bottomPoint, engine::MaterialPtr bgMaterial,
              engine::MaterialPtr wallMaterial);

    // Proposes a follow position: only its y counts, clamped to BottomPoint, and only a
    // point at or below the target is taken. Nothing moves while frozen. A point whose y
    // is not a number is ignored.
    void SetPosition(engine::Vec3 point);
    // Moves the framing offset and the vertical damping there over 0.3 s.
    void SetOffset(engine::Vec2 offset, float damping);
    static CameraFraming FramingFor(Scripts::Player::CameraUpdateMode mode);
    // Freezes (false) or releases (true) the vertical follow. Freezing does not stop a
    // move already under way.
    void SetActive(bool flag);
    bool IsActive() const { return _isActive; }

    // Fades a group member in to `weight` over `duration` (linear); a member already in
    // the group, even one fading out, stays one member and fades from where it is.
    void AddTarget(engine::Transform& target, float duration, float weight, float radius);
    // Fades a member out over `duration`, then takes it out of the group.
    void RemoveTarget(engine::Transform& target, float duration);

    // Shakes the camera with an impulse of this velocity.
    void CameraShake(engine::Vec3 impact);
    // Rebuilds the camera's collision volume now, changed view or not.
    void CameraCollisionForceUpdate();

    // Lowest y the follow target may reach: the field's bottom.
    float BottomPoint() const { return _bottomPoint; }
    // x of the field's centre line: 0 for a field of odd width, 0.5 for even.
    float CenterPositionX() const { return _centerPositionX; }
    // The centre line of a field spanning columns -widthL to widthR.
    static float CenterLineOf(int widthL, int widthR) { return widthL == widthR ? 0.0f : 0.5f; }
    engine::GameObject* TargetObject() const { return targetObject.Get(); }
    // Where the follow target is headed (the last accepted SetPosition).
    engine::Vec3 TargetPosition() const { return _targetPosition; }
    // The vertical damping the follow has while active.
    float BeginDamping() const { return _beginDamping; }

  protected:
    void Awake() override;

  private:
    engine::FollowBody* FollowBodyOrNull() const;
    void LookUpFollowBody();
    void PlaceWall(engine::GameObject* wall, float x, const engine::MaterialPtr& material);
    void JumpCameraTo(float x);
    void MoveTarget();
    void TweenWeight(engine::Transform& target, float to, float duration, bool removeAtEnd);
    void KillWeightTween(std::int64_t member);
    // On the brain's clock.
    engine::Tween& OnBrainClock(engine::Tween& tween) const;

    engine::Ref<engine::VirtualCamera> _vCamTrans;
    float _bottomPoint = 0;
    float _centerPositionX = 0;
    bool _isActive = true;
    float _beginDamping = 1;
    engine::Tween _doOffset;
    engine::Tween _doMove;
    engine::Vec3 _targetPosition{};
    std::unordered_map<std::int64_t, engine::Tween> _doMembers;  // by member instance id
};

}  // namespace Scripts::CameraSystems
