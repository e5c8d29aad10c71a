#pragma once
// Gives the camera's visible region a collision volume: a mesh shown by a mesh filter and
// used by a mesh collider on the main camera's object, rebuilt whenever the view
// changes. It spans the view from side to side, leaves out topOffset and bottomOffset
// (fractions of the view height) at the top and bottom, and reaches from the near to
// the far plane (orthographic) or from the camera to the far plane (perspective).
// Vertices are in the virtual camera object's local space, times `scale`. The scene's
// physics layers decide what meets it.
//
// An extension of the virtual camera: it checks the view after every update's final
// stage and rebuilds only when a view parameter changed (or when forced).

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCameraExtension.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Object.h"

namespace Scripts::CameraSystems {

class CameraCollision final : public engine::VirtualCameraExtension {
  public:
    engine::Vec3 scale{1, 1, 1};
    float topOffset = 0.1f;
    float bottomOffset = 0.1f;

    // Without a main camera it does nothing. The first call makes the mesh, and the main
    // camera's filter and collider when it has none, and always builds.
    void UpdateMesh(engine::VirtualCamera& vCam, bool isForceUpdate);

    const engine::MeshPtr& CollisionMesh() const { return _collisionMesh; }
    engine::MeshCollider* Collider() const { return _meshCollider.Get(); }
    // How many times the mesh was built.
    int BuildCount() const { return _buildCount; }

  protected:
    void PostPipelineStage(engine::VirtualCamera& camera, engine::CameraStage stage,
                           engine::CameraState& state, float deltaTime) override;

  private:
    bool ViewChanged(const engine::Camera& camera) const;
    void RememberView(const engine::Camera& camera);
    void Rebuild(const engine::Camera& camera, engine::VirtualCamera& vCam);

    engine::MeshPtr _collisionMesh;
    engine::Ref<engine::MeshCollider> _meshCollider;
    float _lastFar = 0;
    float _lastNear = 0;
    float _lastAspect = 0;
    float _lastTop = 0;
    float _lastBottom = 0;
    engine::Vec3 _lastScale{};
    bool _lastOrtho = false;
    float _lastOrthoSize = 0;
    int _buildCount = 0;
};

}  // namespace Scripts::CameraSystems
