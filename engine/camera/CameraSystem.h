#pragma once
// The camera phase of a frame: every enabled CameraBrain, in the order they were
// enabled, updates the live virtual camera and applies it (see VirtualCamera.h). The
// engine calls Update() after LateUpdate and Reset() when it starts.

#include <vector>

namespace engine {

class CameraBrain;
class VirtualCamera;

class CameraSystem {
  public:
    static void Update();
    // Forgets running impulses; the components unregister themselves.
    static void Reset();

    // Enabled ones, in the order they were enabled.
    static const std::vector<VirtualCamera*>& VirtualCameras();
    static const std::vector<CameraBrain*>& Brains();

    // --- for the components ---
    static void Register(VirtualCamera& camera);
    static void Unregister(VirtualCamera& camera);
    static void Register(CameraBrain& brain);
    static void Unregister(CameraBrain& brain);
};

}  // namespace engine
