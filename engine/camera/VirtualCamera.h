#pragma once
// A virtual camera: a description of how the real camera should move, which a
// CameraBrain on the real camera carries out in the frame's camera phase. Of the
// enabled virtual cameras the one with the highest priority is live (the most recently
// enabled on a tie); the others wait.
//
// One update of the live camera:
//   Body   with a follow target, the camera goes toward target + Body().offset (world
//          axes), each axis lagging behind by its damping: the seconds it takes to close
//          99 % of a gap (0: no lag; a huge value holds that axis still). Without a
//          target the camera stays where its object is.
//   Noise  nothing of its own; extensions add shake here (ImpulseListener).
//   Final  the state is applied to the output camera.
// Extensions on the object run after each stage (VirtualCameraExtension.h). The
// object's transform follows the raw position and orientation (shake left out).
//
// The lag of one update starts from the last update's raw position. After
// SetPreviousStateIsValid(false) the next update jumps straight to its goal, so no lag
// carries over; ForceCameraPosition puts the camera somewhere at once, and the lag goes
// on from there. A virtual camera updates at most once a frame: a second brain gets
// the state of the first update. Main thread only.

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Camera;
class GameObject;

struct FollowBody {
    Vec3 offset{0, 0, -10};  // the camera's place relative to the target, world axes
    Vec3 damping{1, 1, 1};   // seconds, per axis; 0 or less: none
};

class VirtualCamera final : public Component {
  public:
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    // The follow target; none when it is destroyed.
    Transform* Follow() const;
    void SetFollow(Transform* target);

    FollowBody& Body() { return body_; }
    const FollowBody& Body() const { return body_; }
    LensSettings& Lens() { return lens_; }
    const LensSettings& Lens() const { return lens_; }

    // The state of the last update.
    const CameraState& State() const { return state_; }
    bool PreviousStateIsValid() const { return previousStateIsValid_; }
    void SetPreviousStateIsValid(bool valid) { previousStateIsValid_ = valid; }
    void ForceCameraPosition(Vec3 position, Quaternion rotation);

    // One update, by the brain: runs the stages with the output camera's aspect and
    // applies the result to output (when given).
    void UpdateCameraState(float deltaTime, float aspect, Camera* output);
    // Enabled order, for picking the live camera on equal priority.
    std::uint64_t ActivationOrder() const { return activationOrder_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec3 BodyStage(float deltaTime) const;
    void RunExtensions(CameraStage stage, CameraState& state, float deltaTime);

    int priority_ = 10;
    Ref<GameObject> follow_;
    FollowBody body_;
    LensSettings lens_;
    CameraState state_;
    bool previousStateIsValid_ = false;
    std::uint64_t activationOrder_ = 0;
    std::int64_t updatedFrame_ = -1;
};

}  // namespace engine
