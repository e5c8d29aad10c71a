/*
 * Checks physics queries against a fixed field of flat blocks: single and all-hit raycasts, point
 * overlaps, and picking through a camera with the pointer. SetUp builds the field and names two
 * layers, and the tests compare the names of the objects hit. The blocks share the plane z = 0,
 * apart from one lifted block and a trigger coin nearer the camera, so order along z decides which
 * collider comes first. The final test changes colliders and transforms to see when queries
 * notice.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/camera/Screen.h"
#include "engine/input/Pointer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

constexpr int kBlockLayer = 8;
constexpr int kItemLayer = 9;

// A field of 5 x 5 blocks on the cells (-2..2, -2..2) at z = 0, a block lifted toward
// the camera over cell (1, 1), and a coin (a trigger) in front of cell (2, 2).
class QueryTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        LayerMask::SetLayerName(kBlockLayer, "Block");
        LayerMask::SetLayerName(kItemLayer, "ResourcesItem");
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y)
                AddBlock(Cell(x, y), {static_cast<float>(x), static_cast<float>(y)}, {1, 1},
                         kBlockLayer);
        AddBlock("Lifted", {1, 1, -0.5f}, {1, 1}, kBlockLayer);
        AddBlock("Coin", {2, 2, -1}, {0.5f, 0.5f}, kItemLayer).SetIsTrigger(true);
    }
    // Layer names are shared static state, so they are cleared for the tests that follow.
    void TearDown() override {
        SceneFixture::TearDown();
        LayerMask::ResetNames();
    }

    static std::string Cell(int x, int y) {
        return "Block " + std::to_string(x) + " " + std::to_string(y);
    }
    // Starts at z = -10 and looks along +z, so a hit's distance is its z plus 10: 9 for the coin,
    // 9.5 for the lifted block, 10 for the field.
    static Ray Along(float x, float y) { return Ray{{x, y, -10}, {0, 0, 1}}; }
    // A miss becomes the word "nothing", so hits and misses compare through the same string check.
    static std::string NameOf(const std::optional<RaycastHit>& hit) {
        return hit ? hit->gameObject->Name() : "nothing";
    }
    static std::vector<std::string> NamesOf(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits)
            names.push_back(hit.gameObject->Name());
        return names;
    }
};

struct LensCase {
    const char* name;
    int width, height;
    bool orthographic;
    // The orthographic flag decides which of the two this value means.
    float size;  // orthographic half-height or field of view
    Vec3 position;
};

struct PickCase {
    Vec3 target;
    int mask;
    const char* picked;
};

TEST_F(QueryTest, ThePointerPicksTheNearestColliderByZThroughCamerasOfAnySizeAndAspect) {
    const LensCase lenses[] = {
        {"portrait phone", 720, 1280, true, 5, {0, 0, -10}},
        {"landscape, off centre", 1920, 1080, true, 3, {0.5f, -0.5f, -10}},
        {"square, far out", 300, 300, true, 12, {0, 0, -20}},
        {"perspective", 720, 1280, false, 60, {0, 0, -10}},
        {"wide perspective, off centre", 2560, 1080, false, 35, {1, 1, -15}},
    };
    const int blocks = LayerMask::GetMask("Block");
    const int items = LayerMask::GetMask("ResourcesItem");
    // Targets are points on the plane z = 0, yet slanted perspective rays must still meet the
    // colliders in front. From a camera at (0, 0, -10), the ray to (2, 2, 0) passes z = -1 at x =
    // y = 1.8, just inside the coin's edge at 1.75.
    const PickCase picks[] = {
        {{1, 1, 0}, blocks, "Lifted"},
        {{0, 0, 0}, blocks, "Block 0 0"},
        {{-2, 1.4f, 0}, blocks, "Block -2 1"},
        {{2, 2, 0}, blocks, "Block 2 2"},  // the coin in front is on another layer
        {{2, 2, 0}, items, "Coin"},
        {{2, 2, 0}, Physics::kDefaultRaycastLayers, "Coin"},
        {{6, 0, 0}, blocks, "nothing"},
    };
    Finger().Press(Vec3{0, 0, 0});
    for (const auto& lens : lenses) {
        SCOPED_TRACE(lens.name);
        Screen::SetSize(lens.width, lens.height);
        // The camera is set up before the finger moves, since the same target lands on a different
        // screen position under each lens.
        Camera& camera = AddMainCamera(lens.position);
        camera.SetOrthographic(lens.orthographic);
        lens.orthographic ? camera.SetOrthographicSize(lens.size)
                          : camera.SetFieldOfView(lens.size);
        for (const auto& pick : picks) {
            SCOPED_TRACE(pick.picked);
            Finger().Move(pick.target);
            // The step lets the moved finger reach Pointer before its position is read.
            Step();
            Ray ray = camera.ScreenPointToRay(Pointer::Position());
            std::optional<RaycastHit> hit = Physics::Raycast(ray, Physics::kInfinity, pick.mask);
            EXPECT_EQ(NameOf(hit), pick.picked);
            if (hit) {
                // Colliders are flat in z, so the ray meets them exactly at their object's z, with
                // a normal facing back toward the camera.
                EXPECT_NEAR(hit->point.z, hit->gameObject->transform().Position().z, 1e-4f);
                EXPECT_NEAR(hit->distance, Vec3::Distance(ray.origin, hit->point), 1e-3f);
                ExpectNear(hit->normal, {0, 0, -1});
            }
        }
        // Removed at once, so the next lens does not share the scene with this main camera.
        World::DestroyImmediate(&camera.gameObject());
    }
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirstWithinTheDistance) {
    using ::testing::ElementsAre;
    EXPECT_THAT(NamesOf(Physics::RaycastAll(Along(1, 1))), ElementsAre("Lifted", "Block 1 1"));
    EXPECT_THAT(NamesOf(Physics::RaycastAll(Along(2, 2))), ElementsAre("Coin", "Block 2 2"));
    // The coin is a trigger, so Ignore leaves only the block behind it.
    EXPECT_THAT(NamesOf(Physics::RaycastAll(Along(2, 2), Physics::kInfinity, Physics::kAllLayers,
                                            QueryTriggerInteraction::Ignore)),
                ElementsAre("Block 2 2"));
    // A limit of 9.7 lies between the lifted block at 9.5 and the field block at 10.
    EXPECT_THAT(NamesOf(Physics::RaycastAll(Along(1, 1), 9.7f)), ElementsAre("Lifted"));
    // The global setting only supplies the default; the explicit Collide below still finds the
    // coin.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(NameOf(Physics::Raycast(Along(2, 2))), "Block 2 2");
    EXPECT_EQ(NameOf(Physics::Raycast(Along(2, 2), Physics::kInfinity, Physics::kAllLayers,
                                      QueryTriggerInteraction::Collide)),
              "Coin");
}

TEST_F(QueryTest, ARayWithinAPlaneOfConstantZIsCastInThePlayPlane) {
    // The blocks lie at z = 0, yet a ray at z = 5 hits them too: z is ignored for the test and
    // carried over into the hit point.
    for (float z : {0.0f, 5.0f}) {
        SCOPED_TRACE(z);
        auto hit = Physics::Raycast(Ray{{-10, 0, z}, {1, 0, 0}});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject->Name(), "Block -2 0");
        ExpectNear(hit->point, {-2.5f, 0, z});
        ExpectNear(hit->normal, {-1, 0, 0});
        EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
    }
    // The block's left edge is at -2.5, which is 7.5 from the origin, so a limit of 7 falls short.
    // The ray below points away from the field.
    EXPECT_FALSE(Physics::Raycast(Ray{{-10, 0, 0}, {1, 0, 0}}, 7));
    EXPECT_FALSE(Physics::Raycast(Ray{{-10, 0, 0}, {-1, 0, 0}}));
}

TEST_F(QueryTest, APointOfThePlaneHoldsTheCollidersUnderItFrontmostFirst) {
    EXPECT_EQ(Physics::OverlapPoint({1, 1, 0})->gameObject().Name(), "Lifted");
    // The point's z of 7 plays no part; x and y lie within both the lifted block and the one under
    // it.
    EXPECT_EQ(Physics::OverlapPointAll({1.2f, 0.8f, 7}).size(), 2u);
    EXPECT_EQ(Physics::OverlapPoint({1, 1, 0}, LayerMask::GetMask("ResourcesItem")), nullptr);
    EXPECT_EQ(Physics::OverlapPoint({6, 0, 0}), nullptr);
}

TEST_F(QueryTest, ComponentChangesShowAtOnceAndMovedTransformsFromTheNextSync) {
    GameObject& centre = *World::Find("Block 0 0");
    EXPECT_EQ(NameOf(Physics::Raycast(Along(0, 0))), "Block 0 0");
    // No step or sync comes between these changes and the queries, so each component setter must
    // take effect by itself.
    centre.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(NameOf(Physics::Raycast(Along(0, 0))), "nothing");
    centre.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(NameOf(Physics::Raycast(Along(0, 0))), "Block 0 0");
    // The collider moves 10 units away from its object, and the hit still names that object.
    centre.GetComponent<BoxCollider>()->SetCenter({10, 0, 0});
    EXPECT_EQ(NameOf(Physics::Raycast(Along(10, 0))), "Block 0 0");

    // A block swapped by its transform is found in its new cell.
    GameObject& corner = *World::Find("Block -2 -2");
    corner.transform().SetPosition({-4, -2, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(NameOf(Physics::Raycast(Along(-4, -2))), "Block -2 -2");
    // This time nothing calls SyncTransforms, so Step has to pick up the move itself.
    corner.transform().SetPosition({-6, -2, 0});
    Step();
    EXPECT_EQ(NameOf(Physics::Raycast(Along(-6, -2))), "Block -2 -2");
}

}  // namespace
}  // namespace engine::testing
