#pragma once
// Zooms the orthographic view so that the whole target group is in view with a margin:
// after each update's body stage the lens's half-height becomes
// _sizeBuffer + max(group's reach, group half-width / aspect), the reach being how far
// the group's box goes above or below the camera (the camera follows its own target, not
// the group's middle, so a member far above, such as the ceiling, needs the whole way).
// With the field's edges as members, the field's full width fits on any screen shape.
//
// An extension of the virtual camera; without a group it leaves the lens alone.

#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCameraExtension.h"
#include "engine/mesh/Mesh.h"
#include "engine/scene/Object.h"

namespace Scripts::CameraSystems {

class CustomGroupComposer final : public engine::VirtualCameraExtension {
  public:
    engine::Ref<engine::TargetGroup> _targetGroup;
    float _sizeBuffer = 1;

    // The half-height that frames a box of these half extents at this aspect.
    static float OrthographicSizeFor(engine::Vec3 extents, float aspect, float sizeBuffer);
    // The box's half-width, and as half-height its reach above or below the camera.
    static engine::Vec3 ExtentsSeenFrom(const engine::Bounds& box, engine::Vec3 camera);

  protected:
    void PostPipelineStage(engine::VirtualCamera& camera, engine::CameraStage stage,
                           engine::CameraState& state, float deltaTime) override;
};

}  // namespace Scripts::CameraSystems
