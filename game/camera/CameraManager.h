#pragma once
// Where the game camera looks. The manager owns the rig of the game scene: a follow
// target that only ever moves down the field (never below BottomPoint), a framing
// offset and follow damping chosen by how the ball drives the camera, a target group
// whose members fix the visible width, and camera shake. At level setup it also sizes
// the background, the walls and the safety bar to the field's width.
//
// The references below are set by the scene; any of them may be missing, and a call
// that needs a missing one does nothing. A per-scene singleton; main thread only.

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::CameraSystems {

class CameraManager : public VelmoraKit::Common::MonoSingleton<CameraManager> {
  public:
    // While frozen the follow body's vertical damping is this large: the camera holds
    // its height.
    static constexpr float kFrozenDamping = 99999;

    // --- scene references ---
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<engine::VirtualCamera> vCam;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> safeBar;
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::GameObject> targetObjectPivot;  // child of targetObject: the offset
    engine::Ref<engine::GameObject> baseTargetLeft;
    engine::Ref<engine::GameObject> baseTargetRight;
    engine::Ref<engine::GameObject> wallLeft;   // optional
    engine::Ref<engine::GameObject> wallRight;  // optional

    // Level setup: the field spans columns -widthL to widthR and reaches down to
    // bottomPoint. Places the width members, the walls, the follow target and the camera
    // on the field and sizes the background and the safety bar to it.
    void Init(int widthL, int widthR, float bottomPoint, engine::MaterialPtr bgMaterial,
              engine::MaterialPtr wallMaterial);

    // Freezes (false) or releases (true) the vertical follow. Freezing does not stop a
    // move already under way.
    void SetActive(bool flag);
    bool IsActive() const { return _isActive; }

    // Lowest y the follow target may reach: the field's bottom.
    float BottomPoint() const { return _bottomPoint; }
    // x of the field's centre line: 0 for a field of odd width, 0.5 for even.
    float CenterPositionX() const { return _centerPositionX; }
    // The centre line of a field spanning columns -widthL to widthR.
    static float CenterLineOf(int widthL, int widthR) { return widthL == widthR ? 0.0f : 0.5f; }

  protected:
    void Awake() override;

  private:
    // The follow body of vCam, or nullptr without one.
    engine::FollowBody* FollowBodyOrNull() const;
    void LookUpFollowBody();
    void PlaceWall(engine::GameObject* wall, float x, const engine::MaterialPtr& material);
    void JumpCameraTo(float x);

    engine::Ref<engine::VirtualCamera> _vCamTrans;
    float _bottomPoint = 0;
    float _centerPositionX = 0;
    bool _isActive = true;
    float _beginDamping = 1;
    engine::Vec3 _targetPosition{};
};

}  // namespace Scripts::CameraSystems
