#include "game/camera/CameraManager.h"

#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace Scripts::CameraSystems {

void CameraManager::Awake() {
    LookUpFollowBody();
}

void CameraManager::LookUpFollowBody() {
    if (!_vCamTrans)
        _vCamTrans = vCam;
}

engine::FollowBody* CameraManager::FollowBodyOrNull() const {
    engine::VirtualCamera* camera = _vCamTrans ? _vCamTrans.Get() : vCam.Get();
    return camera ? &camera->Body() : nullptr;
}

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

void CameraManager::Init(int widthL, int widthR, float bottomPoint, engine::MaterialPtr bgMaterial,
                         engine::MaterialPtr wallMaterial) {
    LookUpFollowBody();
    _bottomPoint = bottomPoint;
    _centerPositionX = CenterLineOf(widthL, widthR);
    const int width = widthL + widthR + 1;
    const float halfWidth = static_cast<float>(width + 1) * 0.5f;

    SetWorldX(baseTargetLeft.Get(), -halfWidth);
    SetWorldX(baseTargetRight.Get(), halfWidth);
    PlaceWall(wallLeft.Get(), -halfWidth, wallMaterial);
    PlaceWall(wallRight.Get(), halfWidth, wallMaterial);
    SetLocalScaleX(bg.Get(), static_cast<float>(width));
    SetLocalScaleX(safeBar.Get(), static_cast<float>(width));
    SetMaterial(bg.Get(), bgMaterial);

    if (engine::GameObject* target = targetObject.Get()) {
        SetWorldX(target, _centerPositionX);
        _targetPosition = target->transform().Position();
    }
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
    engine::Camera* camera = brain ? brain->OutputCamera() : nullptr;
    if (!camera)
        camera = engine::Camera::main();
    if (camera)
        SetWorldX(&camera->gameObject(), x);
    if (engine::VirtualCamera* virtualCamera = vCam.Get()) {
        engine::Transform& place = virtualCamera->transform();
        engine::Vec3 position = camera ? camera->transform().Position() : place.Position();
        position.x = x;
        virtualCamera->SetPreviousStateIsValid(false);
        virtualCamera->ForceCameraPosition(position, place.Rotation());
    }
}

void CameraManager::SetActive(bool flag) {
    if (engine::FollowBody* body = FollowBodyOrNull())
        body->damping.y = flag ? _beginDamping : kFrozenDamping;
    _isActive = flag;
}

}  // namespace Scripts::CameraSystems
