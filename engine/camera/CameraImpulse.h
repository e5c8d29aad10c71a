#pragma once
// Camera shake by impulses. An ImpulseSource sends an impulse with a velocity (its
// direction and strength); every ImpulseListener on a virtual camera adds the sum of
// the running impulses to the camera's position after the noise stage, as a
// correction that the follow body never damps.
//
// One impulse moves the camera by velocity * gain * (1 - t/duration)^2 * sin(2 pi f t)
// at t seconds after it was sent, and is over after `duration`: it always decays to
// nothing. Impulses reach every listener, wherever the source is. They run on scaled
// time unless CameraImpulses::SetIgnoreTimeScale(true).

#include <vector>

#include "engine/camera/VirtualCameraExtension.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct ImpulseShape {
    float duration = 0.2f;  // seconds
    float frequency = 15;   // shakes per second
};

class ImpulseSource final : public Component {
  public:
    ImpulseShape& Shape() { return shape_; }
    Vec3 DefaultVelocity() const { return defaultVelocity_; }
    void SetDefaultVelocity(Vec3 velocity) { defaultVelocity_ = velocity; }

    void GenerateImpulse() { GenerateImpulse(defaultVelocity_); }
    // A NaN or infinite velocity, a duration that is not a finite number above 0, or a
    // frequency that is not finite, is refused with a log line naming the object.
    void GenerateImpulse(Vec3 velocity);

  private:
    ImpulseShape shape_;
    Vec3 defaultVelocity_{0, -1, 0};
};

class ImpulseListener final : public VirtualCameraExtension {
  public:
    float Gain() const { return gain_; }
    void SetGain(float gain) { gain_ = gain; }

  protected:
    void PostPipelineStage(VirtualCamera& camera, CameraStage stage, CameraState& state,
                           float deltaTime) override;

  private:
    float gain_ = 1;
};

// The running impulses of the process.
class CameraImpulses {
  public:
    // Refuses (with a log line) what GenerateImpulse refuses: every impulse ends.
    static void Add(Vec3 velocity, const ImpulseShape& shape);
    // The sum of the running impulses now; finished ones are dropped.
    static Vec3 Displacement();
    static int RunningCount();
    static bool IgnoreTimeScale();
    static void SetIgnoreTimeScale(bool ignore);
    static void Reset();
};

}  // namespace engine
