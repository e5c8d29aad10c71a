/*
 * Keeps a trigger mesh in the shape of the camera's view. After the final camera stage, UpdateMesh
 * compares the main camera's settings and the offsets with those remembered from the last build,
 * and Rebuild refills the mesh only if they differ or the caller forces it. One mesh object is
 * shared by the filter and the collider and is refilled in place, never replaced.
 */
#include "game/camera/CameraCollision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Scripts::CameraSystems {

namespace {

// Equal within float rounding: a tiny relative difference, or none worth a bit.
bool Approximately(float a, float b) {
    // The tolerance grows with the values: around 1000 it is about 0.001. The tiny floor matters
    // when both are zero, since the strict comparison below would otherwise call two zeros
    // different and cause a rebuild on every update.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

// Two triangles for each of the six faces. Vertices 0 to 3 are the near corners and 4 to 7 the far
// ones, both running bottom left, bottom right, top right, top left, so Rebuild must fill them in
// that order.
constexpr std::array<int, 36> kBoxTriangles = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6,
                                               0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2,
                                               3, 2, 6, 3, 6, 7, 0, 4, 5, 0, 5, 1};
// Vertex 0 is the tip and 1 to 4 are the far corners. The first four triangles are the sides, the
// last two close the far end.
constexpr std::array<int, 18> kPyramidTriangles = {0, 1, 2, 0, 2, 3, 0, 3, 4,
                                                   0, 4, 1, 3, 2, 1, 1, 4, 3};

engine::Vec3 Scaled(engine::Vec3 v, engine::Vec3 s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}

template <class T>
T& GetOrAdd(engine::GameObject& object) {
    if (T* found = object.GetComponent<T>())
        return *found;
    return object.AddComponent<T>();
}

}  // namespace

void CameraCollision::PostPipelineStage(engine::VirtualCamera& camera, engine::CameraStage stage,
                                        engine::CameraState&, float) {
    if (stage == engine::CameraStage::Final)
        UpdateMesh(camera, false);
}

// The scale counts as changed once it has moved by a distance of 1e-5 or more, compared squared to
// avoid a root. The orthographic size is compared exactly.
bool CameraCollision::ViewChanged(const engine::Camera& camera) const {
    const engine::Vec3 d = scale - _lastScale;
    return !Approximately(camera.FarClipPlane(), _lastFar) ||
           !Approximately(camera.NearClipPlane(), _lastNear) ||
           !Approximately(camera.Aspect(), _lastAspect) || !Approximately(topOffset, _lastTop) ||
           !Approximately(bottomOffset, _lastBottom) ||
           d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f || camera.Orthographic() != _lastOrtho ||
           camera.OrthographicSize() != _lastOrthoSize;
}

// Has to store every value ViewChanged compares; one left out would keep differing and rebuild the
// mesh on every update.
void CameraCollision::RememberView(const engine::Camera& camera) {
    _lastFar = camera.FarClipPlane();
    _lastNear = camera.NearClipPlane();
    _lastAspect = camera.Aspect();
    _lastTop = topOffset;
    _lastBottom = bottomOffset;
    _lastScale = scale;
    _lastOrtho = camera.Orthographic();
    _lastOrthoSize = camera.OrthographicSize();
}

void CameraCollision::UpdateMesh(engine::VirtualCamera& vCam, bool isForceUpdate) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    const bool changed = ViewChanged(*camera);
    // The first call goes on to build whatever `changed` says, because there is no mesh yet.
    if (!_collisionMesh) {
        _collisionMesh = std::make_shared<engine::Mesh>("CameraCollision");
        engine::GameObject& holder = camera->gameObject();
        auto& filter = GetOrAdd<engine::MeshFilter>(holder);
        engine::MeshCollider* collider = holder.GetComponent<engine::MeshCollider>();
        // A collider already on the camera is used as it is and keeps its own trigger setting.
        if (!collider) {
            // The volume only reports what it passes through.
            collider = &holder.AddComponent<engine::MeshCollider>();
            collider->SetIsTrigger(true);
        }
        _meshCollider = collider;
        // Set once only: later rebuilds change the contents of this same mesh, so the filter needs
        // no new assignment.
        filter.SetSharedMesh(_collisionMesh);
    } else if (!changed && !isForceUpdate) {
        return;
    }
    RememberView(*camera);
    Rebuild(*camera, vCam);
}

void CameraCollision::Rebuild(const engine::Camera& camera, engine::VirtualCamera& vCam) {
    const engine::Transform& local = vCam.transform();
    const float bottom = bottomOffset;
    const float top = 1 - topOffset;
    // Takes a viewport point (0 to 1 on each axis) at a distance from the main camera into world
    // space, then into the virtual camera's local space, where the scale applies. With both
    // offsets at 0.1 the corners lie at heights 0.1 and 0.9, the middle 80% of the view.
    auto corner = [&](float vx, float vy, float distance) {
        engine::Vec3 world = camera.ViewportToWorldPoint({vx, vy, distance});
        return Scaled(local.InverseTransformPoint(world), scale);
    };
    auto cornersAt = [&](float distance) {
        return std::array<engine::Vec3, 4>{corner(0, bottom, distance), corner(1, bottom, distance),
                                           corner(1, top, distance), corner(0, top, distance)};
    };

    engine::Mesh& mesh = *_collisionMesh;
    // Emptied first because the vertex count differs between projections: box triangles refer to
    // vertices up to 7, which a five-vertex pyramid does not have.
    mesh.Clear();
    const auto far = cornersAt(camera.FarClipPlane());
    if (camera.Orthographic()) {
        const auto near = cornersAt(camera.NearClipPlane());
        const std::array<engine::Vec3, 8> vertices = {near[0], near[1], near[2], near[3],
                                                      far[0],  far[1],  far[2],  far[3]};
        mesh.SetVertices(vertices);
        mesh.SetTriangles(kBoxTriangles);
    } else {
        // The tip is the local origin, that is, the virtual camera's own position, so the scale
        // has no effect on it.
        const std::array<engine::Vec3, 5> vertices = {engine::Vec3{}, far[0], far[1], far[2],
                                                      far[3]};
        mesh.SetVertices(vertices);
        mesh.SetTriangles(kPyramidTriangles);
    }
    mesh.RecalculateNormals();
    // Handed over after every rebuild, once vertices and triangles are complete, so that the
    // collider takes up the new shape.
    if (engine::MeshCollider* collider = _meshCollider.Get())
        collider->SetSharedMesh(_collisionMesh);
    ++_buildCount;
}

}  // namespace Scripts::CameraSystems
