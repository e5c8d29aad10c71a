#pragma once
// A hook into a virtual camera's update: a component on the virtual camera's object
// that is called after each stage (Body, Noise, Final) while it is enabled, in the
// order the components sit on the object. It may change the state it is given (the
// lens after the body stage, a correction after noise); after the final stage the
// state has been applied to the output camera, and changes made there are applied too.

#include "engine/camera/CameraState.h"
#include "engine/scene/Component.h"

namespace engine {

class VirtualCamera;

class VirtualCameraExtension : public Component {
  protected:
    friend class VirtualCamera;
    virtual void PostPipelineStage(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                   float deltaTime) = 0;
};

}  // namespace engine
