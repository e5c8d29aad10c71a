#pragma once
// A camera: where the game is seen from. It looks along its object's forward axis (+z
// when unrotated) with its up axis up; the object's scale is ignored. Orthographic
// cameras show 2 x orthographicSize world units of height; perspective ones a vertical
// field of view in degrees. The aspect follows the camera's pixel rectangle on the
// Screen unless set explicitly.
//
// Conversions take and give screen points in pixels (bottom-left origin) and viewport
// points in [0, 1] over the camera's rectangle; the z of a screen or viewport point is
// the distance in front of the camera along its forward axis.
//
// Camera::main() is the first enabled camera (in the order they were enabled) that has
// not opted out with SetMainCandidate(false); nullptr when there is none.

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera final : public Component {
  public:
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    // --- lens ---
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    // The normalised rectangle of the screen the camera draws into ({0, 0, 1, 1}).
    Rect ViewportRect() const { return viewport_; }
    void SetViewportRect(Rect rect) { viewport_ = rect; }
    Rect PixelRect() const;
    float Aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0; }

    // --- drawing ---
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }
    // Layers drawn (bit n = layer n); all by default.
    unsigned CullingMask() const { return cullingMask_; }
    void SetCullingMask(unsigned mask) { cullingMask_ = mask; }
    void SetMainCandidate(bool candidate) { mainCandidate_ = candidate; }
    bool MainCandidate() const { return mainCandidate_; }

    // --- conversions ---
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // From the near plane through the screen point, unit direction.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    // The half extents of the view at a distance in front of the camera.
    Vec2 HalfExtentsAt(float distance) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool orthographic_ = true;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Rect viewport_{0, 0, 1, 1};
    float aspectOverride_ = 0;
    Color background_{0.1f, 0.1f, 0.15f, 1};
    unsigned cullingMask_ = ~0u;
    bool mainCandidate_ = true;
};

}  // namespace engine
