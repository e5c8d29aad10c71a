#pragma once
// "CameraRigScene": the camera rig and the ceiling over a field-sized stand-in of blocks,
// as the ready screen frames them. For looking at the framing at any screen size.

namespace Scenes {

inline constexpr const char* kCameraRigScene = "CameraRigScene";

void RegisterCameraRigScene();

}  // namespace Scenes
