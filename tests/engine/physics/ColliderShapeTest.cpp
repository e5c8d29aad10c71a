#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class ColliderShapeTest : public SceneFixture {
  protected:
    static bool HitAt(float x, float y) {
        return Physics::Raycast(Ray{{x, y, -10}, {0, 0, 1}}).has_value();
    }
    // A flat square of side 1 around centre, as two triangles.
    static MeshPtr Square(Vec2 centre, const char* name = "square") {
        auto mesh = std::make_shared<Mesh>(name);
        std::vector<Vec3> corners{{centre.x - 0.5f, centre.y - 0.5f, 0},
                                  {centre.x + 0.5f, centre.y - 0.5f, 0},
                                  {centre.x + 0.5f, centre.y + 0.5f, 0},
                                  {centre.x - 0.5f, centre.y + 0.5f, 0}};
        mesh->SetVertices(corners);
        mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
        return mesh;
    }
};

TEST_F(ColliderShapeTest, AReplacedMeshTakesEffectAtOnce) {
    MeshCollider& collider = Place("Volume", {0, 0}).AddComponent<MeshCollider>();
    MeshPtr first = Square({0, 0});
    collider.SetSharedMesh(first);
    EXPECT_TRUE(HitAt(0, 0));
    EXPECT_FALSE(HitAt(3, 0));

    collider.SetSharedMesh(Square({3, 0}));
    EXPECT_FALSE(HitAt(0, 0));
    EXPECT_TRUE(HitAt(3, 0));

    // Rewritten in place and handed over again, as a view volume is after a zoom.
    MeshPtr mesh = collider.SharedMesh();
    mesh->SetVertices(first->Vertices());
    collider.SetSharedMesh(mesh);
    EXPECT_TRUE(HitAt(0, 0));
    EXPECT_FALSE(HitAt(3, 0));
}

TEST_F(ColliderShapeTest, AMeshIsShapedByTheHullOfItsOutlineInThePlayPlane) {
    // A box from z = 0.3 to z = 1000, like a view volume: its outline is the rectangle.
    auto volume = std::make_shared<Mesh>("volume");
    std::vector<Vec3> corners;
    for (float z : {0.3f, 1000.0f})
        for (Vec2 c : {Vec2{-2, -1}, Vec2{2, -1}, Vec2{2, 1}, Vec2{-2, 1}})
            corners.push_back({c.x, c.y, z});
    volume->SetVertices(corners);
    Place("Camera volume", {0, 0, -10}).AddComponent<MeshCollider>().SetSharedMesh(volume);
    EXPECT_TRUE(HitAt(1.9f, 0.9f));
    EXPECT_FALSE(HitAt(2.1f, 0));
    EXPECT_FALSE(HitAt(0, 1.1f));
}

TEST_F(ColliderShapeTest, AHullOfManyCornersIsCoveredByItsPiecesAndMeetsAsOneCollider) {
    // Twelve corners are more than one Box2D polygon holds.
    auto disc = std::make_shared<Mesh>("disc");
    std::vector<Vec3> rim;
    for (int i = 0; i < 12; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 12 + 0.1f;
        rim.push_back({std::cos(a), std::sin(a), 0});
    }
    disc->SetVertices(rim);
    Place("Disc", {0, 0}).AddComponent<MeshCollider>().SetSharedMesh(disc);
    for (int i = 0; i < 12; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 12 + 0.35f;
        EXPECT_TRUE(HitAt(0.9f * std::cos(a), 0.9f * std::sin(a))) << "near corner " << i;
    }

    // A boat of twelve corners lands on its flat bottom; both of its pieces touch the
    // floor (one along the bottom, one at the corner they share), yet the floor hears
    // of one contact.
    auto boat = std::make_shared<Mesh>("boat");
    boat->SetVertices(std::vector<Vec3>{{-1, 0, 0},
                                        {1, 0, 0},
                                        {1.3f, 0.3f, 0},
                                        {1.5f, 0.7f, 0},
                                        {1.6f, 1.1f, 0},
                                        {1.5f, 1.5f, 0},
                                        {1.3f, 1.8f, 0},
                                        {1, 2, 0},
                                        {0.5f, 2.1f, 0},
                                        {0, 2.1f, 0},
                                        {-0.5f, 2.05f, 0},
                                        {-1, 2, 0}});
    GameObject& hull = Place("Boat", {20, 3});
    hull.AddComponent<MeshCollider>().SetSharedMesh(boat);
    hull.AddComponent<Rigidbody>().SetFreezeRotation(true);
    Journal journal;
    AddBlock("Floor", {20, 0}, {10, 1}).gameObject().AddComponent<ContactLog>(journal);
    StepFixed(100);
    EXPECT_THAT(journal, ::testing::ElementsAre("Floor enter Boat"));
    EXPECT_NEAR(hull.transform().Position().y, 0.5f, 0.03f);
}

TEST_F(ColliderShapeTest, ShapesFollowTheirObjectsScaleAndTurn) {
    GameObject& wide = Place("Wide", {0, 0});
    wide.transform().SetLocalScale({3, 1, 1});
    wide.AddComponent<BoxCollider>();
    EXPECT_TRUE(HitAt(1.4f, 0));
    EXPECT_FALSE(HitAt(1.6f, 0));

    GameObject& diamond = Place("Diamond", {10, 0});
    diamond.transform().SetEulerAngles({0, 0, 45});
    diamond.AddComponent<BoxCollider>();
    EXPECT_TRUE(HitAt(10.6f, 0));
    EXPECT_FALSE(HitAt(10.4f, 0.4f));

    GameObject& round = Place("Round", {20, 0});
    round.transform().SetLocalScale({2, 0.5f, 1});
    round.AddComponent<CircleCollider>();  // radius 0.5, grown by the larger scale
    EXPECT_TRUE(HitAt(20, 0.9f));
    EXPECT_FALSE(HitAt(20, 1.1f));

    // Scaling later reshapes it, as a ceiling sized to the field's width is.
    wide.transform().SetLocalScale({5, 1, 1});
    Step();
    EXPECT_TRUE(HitAt(2.4f, 0));
}

}  // namespace
}  // namespace engine::testing
