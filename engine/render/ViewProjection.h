#pragma once
// How the main camera maps the world onto the output: world points to output pixels
// (top-left origin, y down) and their depth in front of the camera. Made once per frame
// from the camera and the output size; cheap to query.
//
// For many vertices of one object, ForObject() folds the object's pose and the camera
// into one affine map, so a vertex costs a matrix product and a divide at most.

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Transform;

struct Mat3 {
    // Rows.
    Vec3 r0{1, 0, 0}, r1{0, 1, 0}, r2{0, 0, 1};
    Vec3 operator*(Vec3 v) const { return {Vec3::Dot(r0, v), Vec3::Dot(r1, v), Vec3::Dot(r2, v)}; }
    static Mat3 FromRotation(Quaternion q);
    Mat3 operator*(const Mat3& o) const;
    Mat3 ScaledColumns(Vec3 s) const;
};

class ViewProjection {
  public:
    // A camera's view of an output of width x height pixels.
    void Set(const Camera& camera, int outputWidth, int outputHeight);

    // Object space to camera space (x right, y up, z forward).
    struct ObjectMap {
        Mat3 linear;
        Vec3 offset;
        Vec3 ToCamera(Vec3 local) const { return linear * local + offset; }
    };
    ObjectMap ForObject(const Transform& transform) const;
    Vec3 WorldToCamera(Vec3 world) const { return toCamera_ * (world - eye_); }

    // Camera space to output pixels; false when the point is not in front of the near
    // plane of a perspective camera (orthographic cameras take every depth).
    bool ToPixel(Vec3 cameraSpace, Vec2& pixel) const;
    bool WorldToPixel(Vec3 world, Vec2& pixel) const {
        return ToPixel(WorldToCamera(world), pixel);
    }
    float Depth(Vec3 world) const { return WorldToCamera(world).z; }

    // Output pixels per world unit at a depth (constant for orthographic cameras).
    float PixelsPerUnit(float depth) const;
    // A sphere touches the camera's view: between the near and far planes, inside the
    // view's sides.
    bool SphereVisible(Vec3 worldCenter, float radius) const;

    // The camera's part of the output, in pixels from the top-left corner.
    Rect ViewportPixels() const { return pixels_; }

    bool Orthographic() const { return orthographic_; }

  private:
    Mat3 toCamera_;
    Vec3 eye_;
    bool orthographic_ = true;
    float halfHeight_ = 5;  // orthographic: world units; perspective: tan(fov / 2)
    float aspect_ = 1;
    float near_ = 0.3f, far_ = 1000;
    // Pixel mapping: px = centerX + x * scaleX, py = centerY - y * scaleY (per unit of
    // view extent at depth 1 for perspective).
    float centerX_ = 0, centerY_ = 0, scaleX_ = 1, scaleY_ = 1;
    Rect pixels_;  // top-left origin
};

}  // namespace engine
