/*
 * Moves the real Camera on its own object by handing it to whichever enabled virtual camera wins
 * on priority. OnEnable and OnDisable keep the brain on CameraSystem's list, and UpdateCamera
 * picks the winner afresh on each call.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

float CameraBrain::DeltaTime() const {
    return ignoreTimeScale_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
}

Camera* CameraBrain::OutputCamera() const {
    return GetComponent<Camera>();
}

VirtualCamera* CameraBrain::LiveVirtualCamera() {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : CameraSystem::VirtualCameras()) {
        // With priorities 10, 20, 20 and activation orders 3, 1, 2 the third wins: priority first,
        // then the later activation.
        if (!live || camera->Priority() > live->Priority() ||
            (camera->Priority() == live->Priority() &&
             camera->ActivationOrder() > live->ActivationOrder()))
            live = camera;
    }
    return live;
}

void CameraBrain::UpdateCamera() {
    Camera* output = OutputCamera();
    VirtualCamera* live = LiveVirtualCamera();
    if (!output || !live)
        return;
    live->UpdateCameraState(DeltaTime(), output->Aspect(), output);
}

void CameraBrain::OnEnable() {
    CameraSystem::Register(*this);
}

void CameraBrain::OnDisable() {
    CameraSystem::Unregister(*this);
}

}  // namespace engine
