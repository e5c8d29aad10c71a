#pragma once
// Sits on the object of a real Camera and drives it from the live virtual camera:
// every camera phase it updates that virtual camera with this frame's delta time
// (scaled, or real when IgnoreTimeScale) and applies the result to the Camera. Without
// a live virtual camera, or without a Camera beside it, it does nothing.

#include "engine/scene/Component.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain final : public Component {
  public:
    bool IgnoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    // The delta time its updates use this frame.
    float DeltaTime() const;

    Camera* OutputCamera() const;
    // The enabled virtual camera of the highest priority (the latest enabled on a tie).
    static VirtualCamera* LiveVirtualCamera();

    // One update now; the engine calls it in the camera phase.
    void UpdateCamera();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool ignoreTimeScale_ = false;
};

}  // namespace engine
