/*
 * Turns a camera's pose and lens into a rotation, an eye point and a pixel scale, and maps points
 * with them. Set() comes first: the queries read what it stored and do not look at the camera
 * again. A point goes from world or object space to camera space, then ToPixel() scales it about
 * the viewport's centre, dividing by depth for perspective.
 */
#include "engine/render/ViewProjection.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Expects a unit quaternion, since nothing here divides by its length. A quarter turn about z (z =
// w = 0.7071) gives the rows (0, -1, 0), (1, 0, 0), (0, 0, 1), which take x to y.
Mat3 Mat3::FromRotation(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat3 m;
    m.r0 = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)};
    m.r1 = {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)};
    m.r2 = {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)};
    return m;
}

// The product applies o to a vector first, then this matrix.
Mat3 Mat3::operator*(const Mat3& o) const {
    const Vec3 c0{o.r0.x, o.r1.x, o.r2.x};
    const Vec3 c1{o.r0.y, o.r1.y, o.r2.y};
    const Vec3 c2{o.r0.z, o.r1.z, o.r2.z};
    Mat3 m;
    m.r0 = {Vec3::Dot(r0, c0), Vec3::Dot(r0, c1), Vec3::Dot(r0, c2)};
    m.r1 = {Vec3::Dot(r1, c0), Vec3::Dot(r1, c1), Vec3::Dot(r1, c2)};
    m.r2 = {Vec3::Dot(r2, c0), Vec3::Dot(r2, c1), Vec3::Dot(r2, c2)};
    return m;
}

Mat3 Mat3::ScaledColumns(Vec3 s) const {
    Mat3 m = *this;
    m.r0 = {r0.x * s.x, r0.y * s.y, r0.z * s.z};
    m.r1 = {r1.x * s.x, r1.y * s.y, r1.z * s.z};
    m.r2 = {r2.x * s.x, r2.y * s.y, r2.z * s.z};
    return m;
}

void ViewProjection::Set(const Camera& camera, int outputWidth, int outputHeight) {
    const Transform& t = camera.transform();
    eye_ = t.Position();
    toCamera_ = Mat3::FromRotation(t.Rotation().Inverse());
    orthographic_ = camera.Orthographic();
    halfHeight_ = orthographic_ ? camera.OrthographicSize()
                                : std::tan(camera.FieldOfView() * 0.5f * kDeg2Rad);
    near_ = camera.NearClipPlane();
    far_ = camera.FarClipPlane();

    // With 600 pixels of height, a viewport with y 0.5 and height 0.5 gets its top edge at 600 -
    // 1.0 * 600 = 0, the upper half.
    const Rect vp = camera.ViewportRect();
    const float w = static_cast<float>(outputWidth);
    const float h = static_cast<float>(outputHeight);
    // Viewport rectangles count from the bottom-left; pixels from the top-left.
    pixels_ = {vp.x * w, h - (vp.y + vp.height) * h, vp.width * w, vp.height * h};
    aspect_ = camera.Aspect();
    const float halfWidth = halfHeight_ * aspect_;
    centerX_ = pixels_.x + pixels_.width * 0.5f;
    centerY_ = pixels_.y + pixels_.height * 0.5f;
    // A view without extent gets scale 0, which puts its points on the centre line instead of
    // dividing by zero. An orthographic size of 5 on 600 pixels gives 300 / 5 = 60 pixels per
    // unit.
    scaleX_ = halfWidth > 1e-12f ? pixels_.width * 0.5f / halfWidth : 0;
    scaleY_ = halfHeight_ > 1e-12f ? pixels_.height * 0.5f / halfHeight_ : 0;
}

ViewProjection::ObjectMap ViewProjection::ForObject(const Transform& transform) const {
    ObjectMap map;
    // Scaling the columns makes the scale act first, along the object's own axes, before both
    // rotations.
    map.linear = (toCamera_ * Mat3::FromRotation(transform.Rotation()))
                     .ScaledColumns(transform.LossyScale());
    map.offset = toCamera_ * (transform.Position() - eye_);
    return map;
}

bool ViewProjection::ToPixel(Vec3 p, Vec2& pixel) const {
    if (orthographic_) {
        pixel = {centerX_ + p.x * scaleX_, centerY_ - p.y * scaleY_};
        return true;
    }
    if (p.z < near_)
        return false;
    const float inv = 1.0f / p.z;
    pixel = {centerX_ + p.x * inv * scaleX_, centerY_ - p.y * inv * scaleY_};
    return true;
}

float ViewProjection::PixelsPerUnit(float depth) const {
    if (orthographic_)
        return scaleY_;
    return depth > 1e-6f ? scaleY_ / depth : 0.0f;
}

bool ViewProjection::SphereVisible(Vec3 worldCenter, float radius) const {
    const Vec3 p = WorldToCamera(worldCenter);
    if (p.z - radius > far_ || p.z + radius < near_)
        return false;
    float halfH = halfHeight_;
    // The view widens with depth, so its extent is taken at the sphere's far side: depth 10,
    // radius 2 and tan 0.5 give 6. That may keep a sphere just outside, but drops none that
    // reaches in.
    if (!orthographic_)
        halfH = halfHeight_ * std::max(p.z + radius, near_);
    const float halfW = halfH * aspect_;
    return std::fabs(p.x) - radius <= halfW && std::fabs(p.y) - radius <= halfH;
}

}  // namespace engine
