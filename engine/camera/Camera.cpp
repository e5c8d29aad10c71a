/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * The viewport runs from 0 to 1 across the camera's rectangle, and the conversions between world
 * and screen pass through it. In all three-part points z carries the depth along the camera's
 * forward axis unchanged. HalfExtentsAt holds the difference between orthographic and perspective
 * for both directions.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// With several candidates, the one enabled earliest wins; disabling and enabling a camera moves it
// to the back.
Camera* Camera::main() {
    for (Camera* camera : EnabledCameras())
        if (camera->mainCandidate_)
            return camera;
    return nullptr;
}

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::AllCameras() {
    return EnabledCameras();
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

float Camera::Aspect() const {
    if (aspectOverride_ > 0)
        return aspectOverride_;
    Rect pixels = PixelRect();
    // A rectangle without height gives a square aspect instead of a division by zero.
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

// The field of view is the full vertical angle in degrees: 60 at distance 10 gives a half height
// of tan(30°) * 10, about 5.77. Orthographic extents ignore the distance.
Vec2 Camera::HalfExtentsAt(float distance) const {
    float halfHeight =
        orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * kDeg2Rad) * distance;
    return {halfHeight * Aspect(), halfHeight};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 local = t.Rotation().Inverse() * (world - t.Position());
    Vec2 half = HalfExtentsAt(local.z);
    auto across = [](float value, float halfExtent) {
        // At the camera's own depth a perspective view has no extent, so the point is put in the
        // middle. Otherwise, a local x of 2.5 with a half width of 5 gives 0.5 + 2.5 / 10 = 0.75.
        return std::fabs(halfExtent) < 1e-12f ? 0.5f : 0.5f + value / (2 * halfExtent);
    };
    return {across(local.x, half.x), across(local.y, half.y), local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Transform& t = transform();
    Vec2 half = HalfExtentsAt(viewport.z);
    // Undoes WorldToViewportPoint: 0.75 with a half width of 5 gives 0.25 * 2 * 5 = 2.5.
    Vec3 local{(viewport.x - 0.5f) * 2 * half.x, (viewport.y - 0.5f) * 2 * half.y, viewport.z};
    return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    Rect pixels = PixelRect();
    auto across = [](float value, float start, float size) {
        return size > 0 ? (value - start) / size : 0.5f;
    };
    return {across(screen.x, pixels.x, pixels.width), across(screen.y, pixels.y, pixels.height),
            screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height,
            viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane. Orthographic rays all run along forward; perspective rays
// point away from the camera's position through the start point, with forward as the fallback when
// that direction has no length.
Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    Vec3 forward = transform().Rotation() * Vec3::Forward();
    if (orthographic_)
        return {onNear, forward};
    Vec3 direction = (onNear - transform().Position()).Normalized();
    return {onNear, direction.SqrMagnitude() > 0 ? direction : forward};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 viewport = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({viewport.x, viewport.y});
}

}  // namespace engine
