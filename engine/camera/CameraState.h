#pragma once
// What a virtual camera decides in one update: where the camera stands, where it looks
// and through which lens. The stages of an update fill it in turn; extensions may read
// and change it after a stage (see VirtualCameraExtension.h).

#include "engine/core/Math.h"

namespace engine {

struct LensSettings {
    bool orthographic = true;
    float orthographicSize = 5;  // half the view's height, world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // The output camera's width over height, filled in by the brain before each update.
    float aspect = 1;
};

// The stages of one update, in order. Body places the camera (the follow body);
// Noise adds shake on top (impulses); Final is the finished state, already applied to
// the output camera when its extensions run.
enum class CameraStage { Body, Noise, Final };

struct CameraState {
    Vec3 rawPosition{};  // where the body stage put the camera
    Quaternion rawOrientation{};
    Vec3 positionCorrection{};  // shake and other offsets: shown, never damped
    LensSettings lens;

    Vec3 FinalPosition() const { return rawPosition + positionCorrection; }
};

}  // namespace engine
