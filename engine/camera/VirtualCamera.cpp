/*
 * Works out where a virtual camera stands each frame and copies the result to a real Camera. An
 * update builds a fresh state from the lens, the object's transform and the damped follow, lets
 * extensions alter it stage by stage, then stores it. The stored raw position is where the next
 * update's damping starts.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCameraExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// ln(100): a lag of `damping` seconds leaves 1 % of the gap.
constexpr float kLogResidual = 4.60517019f;

std::uint64_t g_activations = 0;

// From 0 to 10 with damping 1, a step of 0.5 s leaves a tenth of the gap and gives 9; two steps of
// 0.25 s land on the same value, so the lag does not depend on frame rate. Damping is tested
// first, so an undamped axis reaches its goal even while time stands still.
float DampAxis(float from, float to, float damping, float deltaTime) {
    if (!(damping > 0))
        return to;
    if (deltaTime <= 0)
        return from;  // time stands still
    return to + (from - to) * std::exp(-kLogResidual * deltaTime / damping);
}

void Apply(const CameraState& state, Camera& output) {
    Transform& t = output.transform();
    t.SetPosition(state.FinalPosition());
    t.SetRotation(state.rawOrientation);
    output.SetOrthographic(state.lens.orthographic);
    output.SetOrthographicSize(state.lens.orthographicSize);
    output.SetFieldOfView(state.lens.fieldOfView);
    output.SetNearClipPlane(state.lens.nearClipPlane);
    output.SetFarClipPlane(state.lens.farClipPlane);
}

}  // namespace

Transform* VirtualCamera::Follow() const {
    GameObject* target = follow_.Get();
    return target ? &target->transform() : nullptr;
}

void VirtualCamera::SetFollow(Transform* target) {
    follow_ = target ? &target->gameObject() : nullptr;
}

void VirtualCamera::ForceCameraPosition(Vec3 position, Quaternion rotation) {
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    // Damping starts from the stored state, not from the transform, so both must be written.
    state_.rawPosition = position;
    state_.rawOrientation = rotation;
}

Vec3 VirtualCamera::BodyStage(float deltaTime) const {
    Transform* target = Follow();
    if (!target)
        return transform().Position();
    Vec3 goal = target->Position() + body_.offset;
    if (!previousStateIsValid_)
        return goal;
    Vec3 from = state_.rawPosition;
    return {DampAxis(from.x, goal.x, body_.damping.x, deltaTime),
            DampAxis(from.y, goal.y, body_.damping.y, deltaTime),
            DampAxis(from.z, goal.z, body_.damping.z, deltaTime)};
}

void VirtualCamera::RunExtensions(CameraStage stage, CameraState& state, float deltaTime) {
    gameObject().ForEachComponent<VirtualCameraExtension>([&](VirtualCameraExtension& extension) {
        if (extension.IsActiveAndEnabled())
            extension.PostPipelineStage(*this, stage, state, deltaTime);
    });
}

void VirtualCamera::UpdateCameraState(float deltaTime, float aspect, Camera* output) {
    // Damping twice in one frame would move the camera too far. A repeated call only copies the
    // stored state, and its deltaTime and aspect go unused.
    if (updatedFrame_ == Time::FrameCount()) {
        if (output)
            Apply(state_, *output);
        return;
    }
    updatedFrame_ = Time::FrameCount();
    CameraState state;
    state.lens = lens_;
    state.lens.aspect = aspect;
    state.rawOrientation = transform().Rotation();
    // BodyStage reads last update's position from state_, so the new state is built in a local and
    // stored later.
    state.rawPosition = BodyStage(deltaTime);
    RunExtensions(CameraStage::Body, state, deltaTime);
    RunExtensions(CameraStage::Noise, state, deltaTime);

    state_ = state;
    previousStateIsValid_ = true;
    // Only the raw position goes back to the object: without a target BodyStage reads it again
    // next frame, and a shake written here would pile up.
    transform().SetPosition(state.rawPosition);
    transform().SetRotation(state.rawOrientation);
    if (output)
        Apply(state, *output);
    RunExtensions(CameraStage::Final, state, deltaTime);
    // Stores what the final extensions changed, so a raw position altered there is where the next
    // damping starts.
    state_ = state;
    if (output)
        Apply(state, *output);
}

void VirtualCamera::OnEnable() {
    // Enabling again takes a new, higher number, so that camera wins ties.
    activationOrder_ = ++g_activations;
    CameraSystem::Register(*this);
}

void VirtualCamera::OnDisable() {
    CameraSystem::Unregister(*this);
}

}  // namespace engine
