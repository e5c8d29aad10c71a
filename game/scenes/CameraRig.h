#pragma once
// The game scene's camera rig, built the way a scene file would hold it:
//   "Main Camera"       orthographic Camera, CameraBrain, the collision volume's trigger
//   "Virtual Camera"    VirtualCamera following "CameraTargetPivot", with the group
//                       composer, the impulse listener and the collision volume
//   "CameraTarget"      the follow target; its child "CameraTargetPivot" holds the framing
//                       offset, and the background, the walls and the safety bar hang
//                       below it so they stay in view at every depth
//   "CameraTargetGroup" the target group with "BaseTargetLeft" and "BaseTargetRight"
//   "CameraImpulse"     the shake's impulse source
//   "CameraManager"     wired to all of the above
// CameraManager::Init then fits it to the field.

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/camera/CameraManager.h"
#include "game/kit/GameLayers.h"

namespace Scenes {

// The layer of the camera's collision volume. It is a trigger: it pushes nothing.
inline constexpr int kCameraCollisionLayer = Scripts::Layers::kCameraCollision;
inline constexpr const char* kCameraCollisionLayerName = "CameraCollision";
int EnsureCameraCollisionLayer();

struct CameraRig {
    Scripts::CameraSystems::CameraManager* manager = nullptr;
    engine::Camera* camera = nullptr;
    engine::VirtualCamera* virtualCamera = nullptr;
};

// Builds the rig in the current scene with the camera high over the surface.
CameraRig BuildCameraRig(float startHeight = 0);

}  // namespace Scenes
