/*
 * Checks the mesh that the camera collision builds around the camera's view: its shape in
 * orthographic and perspective mode, when it is rebuilt, and which components receive it. The
 * tests change the lens, the targets or the collision's own settings, then let a frame pass or
 * force an update, and read the mesh back. Vertices are stored relative to the virtual camera, so
 * comparisons with the camera's position go through WorldVertices first. BuildCount tells a
 * rebuild from a mesh that was left alone.
 */
#include "game/camera/CameraCollision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace Scripts::CameraSystems::testing {
namespace {

class CameraCollisionTest : public CameraRigFixture {
  protected:
    void SetUp() override {
        CameraRigFixture::SetUp();
        manager().Init(3, 3, -40, nullptr, nullptr);
        // One frame runs after Init so that every test starts from a mesh that is already built.
        Step();
    }
    CameraCollision& collision() { return *manager().cameraCollision; }
    const engine::Mesh& mesh() { return *collision().CollisionMesh(); }
    // The mesh's vertices in world space (the virtual camera's object holds them).
    std::vector<engine::Vec3> WorldVertices() {
        std::vector<engine::Vec3> out;
        for (engine::Vec3 v : mesh().Vertices())
            out.push_back(vCam().transform().TransformPoint(v));
        return out;
    }
};

TEST_F(CameraCollisionTest, TheOrthographicVolumeSpansTheViewBetweenTheMarginsNearToFar) {
    ASSERT_EQ(mesh().VertexCount(), 8);
    // Twelve triangles, two for each of the six sides. The order of indices is compared exactly,
    // because it decides which way a face points.
    EXPECT_EQ(mesh().Triangles(),
              (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 3, 7, 0, 7, 4,
                                1, 5, 6, 1, 6, 2, 3, 2, 6, 3, 6, 7, 0, 4, 5, 0, 5, 1}));
    const engine::Vec3 eye = camera().transform().Position();
    const float half = camera().OrthographicSize();
    const float halfWidth = half * camera().Aspect();
    const std::vector<engine::Vec3> world = WorldVertices();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const engine::Vec3 v = world[static_cast<std::size_t>(i)];
        // Vertices 0 to 3 lie on the near plane and 4 to 7 on the far one, both in the order
        // bottom left, bottom right, top right, top left. Vertex 6 gives 6 % 4 = 2, so it is the
        // far top right corner.
        const bool leftSide = i % 4 == 0 || i % 4 == 3;
        const bool bottomSide = i % 4 < 2;
        EXPECT_NEAR(v.x, eye.x + (leftSide ? -halfWidth : halfWidth), 1e-3f);
        // 10 % of the height left out at the bottom and at the top.
        EXPECT_NEAR(v.y, eye.y + (bottomSide ? -0.8f * half : 0.8f * half), 1e-3f);
        const float depth = i < 4 ? camera().NearClipPlane() : camera().FarClipPlane();
        EXPECT_NEAR(v.z, eye.z + depth, 1e-2f);
    }
}

TEST_F(CameraCollisionTest, TheVolumeIsRebuiltOnlyWhenTheViewChangesOrWhenForced) {
    // Counts are compared with this starting value, since set-up has already built the mesh at
    // least once.
    const int built = collision().BuildCount();
    Step(3);
    EXPECT_EQ(collision().BuildCount(), built);  // a still view builds nothing

    manager().CameraCollisionForceUpdate();
    EXPECT_EQ(collision().BuildCount(), built + 1);

    // The group composer's zoom: a wide member changes only the orthographic size.
    engine::GameObject& far = Place("Far", {0, 25, 0});
    manager().AddTarget(far.transform(), 0, 1, 0);
    Step();
    EXPECT_EQ(collision().BuildCount(), built + 2);
    // Vertex 2 is the near top right corner. Its distance from the eye must follow the new
    // orthographic size, so the rebuild used the zoomed view and not the earlier one.
    const float top = WorldVertices()[2].y;
    EXPECT_NEAR(top - camera().transform().Position().y, 0.8f * camera().OrthographicSize(), 1e-3f);

    collision().topOffset = 0.25f;
    Step();
    EXPECT_EQ(collision().BuildCount(), built + 3);
    // As a float this is the next value above 1, so an exact comparison would see a change and
    // rebuild.
    collision().scale = {1, 1, 1.0000001f};  // below the scale tolerance
    Step();
    EXPECT_EQ(collision().BuildCount(), built + 3);
}

TEST_F(CameraCollisionTest, TheCameraKeepsItsOwnFilterAndColliderAndTheyGetTheMesh) {
    engine::GameObject& holder = camera().gameObject();
    // One of each means the collision reuses the components already on the camera and adds no
    // second pair. The trigger setting checked last must survive being given the mesh.
    EXPECT_EQ(holder.GetComponents<engine::MeshCollider>().size(), 1u);
    EXPECT_EQ(holder.GetComponents<engine::MeshFilter>().size(), 1u);
    EXPECT_EQ(holder.GetComponent<engine::MeshCollider>()->SharedMesh(),
              collision().CollisionMesh());
    EXPECT_EQ(holder.GetComponent<engine::MeshFilter>()->SharedMesh(), collision().CollisionMesh());
    EXPECT_TRUE(holder.GetComponent<engine::MeshCollider>()->IsTrigger());  // the rig's own
}

TEST_F(CameraCollisionTest, APerspectiveViewGetsAPyramidFromTheCameraToTheFarPlane) {
    vCam().Lens().orthographic = false;
    vCam().Lens().fieldOfView = 60;
    Step();
    ASSERT_EQ(mesh().VertexCount(), 5);
    // Four side triangles meet at vertex 0, the camera itself, and the last two close the far
    // plane. Vertices 1 to 4 are the far corners.
    EXPECT_EQ(mesh().Triangles(),
              (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 3, 2, 1, 1, 4, 3}));
    ExpectNear(mesh().Vertices()[0], {0, 0, 0});
    const engine::Vec3 eye = camera().transform().Position();
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(WorldVertices()[static_cast<std::size_t>(i)].z, eye.z + camera().FarClipPlane(),
                    0.5f);
}

TEST_F(CameraCollisionTest, ScaleMultipliesEveryVertex) {
    // This has to be a copy: the forced update rebuilds the mesh, and a reference would then show
    // the new vertices.
    const std::vector<engine::Vec3> before = mesh().Vertices();
    collision().scale = {2, 1, 0.5f};
    manager().CameraCollisionForceUpdate();
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        // The factors apply per axis in the mesh's own space: x doubles, y stays and z halves.
        ExpectNear(mesh().Vertices()[i], {before[i].x * 2, before[i].y, before[i].z * 0.5f}, 1e-3f);
    }
}

}  // namespace
}  // namespace Scripts::CameraSystems::testing
