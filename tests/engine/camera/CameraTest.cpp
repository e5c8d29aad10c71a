/*
 * Checks how a camera maps between world, viewport and screen points, builds rays and is chosen as
 * the main one. The tests set the global screen size first, because a camera without an aspect of
 * its own takes its shape from it. Cameras stand unrotated and look along +z, mostly from z = -10,
 * so a point's expected depth is its z plus 10. Expected values are worked out by hand from the
 * lens size and the aspect.
 */
#include <gmock/gmock.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class CameraTest : public SceneFixture {
  protected:
    // Sets only the position, so the lens keeps its defaults until a test changes them. The
    // orthographic half-height of 5 expected further down is one of those defaults.
    Camera& MakeCamera(Vec3 position, const char* name = "Main Camera") {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        return go.AddComponent<Camera>();
    }
};

// Compares each component on its own with an absolute tolerance, so a failure names the axis that
// is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct LensCase {
    const char* name;
    int width, height;
    bool orthographic;
    float size;  // orthographic half-height or field of view
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAtSeveralSizesAndAspects) {
    const LensCase cases[] = {
        {"portrait ortho", 720, 1280, true, 5},      {"landscape ortho", 1920, 1080, true, 12.5f},
        {"square ortho", 300, 300, true, 1},         {"portrait perspective", 720, 1280, false, 60},
        {"wide perspective", 2560, 1080, false, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.width, c.height);
        Camera& camera = MakeCamera({3, -7, -10});
        camera.SetOrthographic(c.orthographic);
        // The same number is a half-height in world units or a vertical angle in degrees,
        // depending on the projection set just before.
        c.orthographic ? camera.SetOrthographicSize(c.size) : camera.SetFieldOfView(c.size);

        for (Vec3 world : {Vec3{3, -7, 0}, Vec3{4.5f, -9, 0}, Vec3{-1, 2, 5}}) {
            Vec3 screen = camera.WorldToScreenPoint(world);
            // A screen point's z is its distance along the view axis: world z 5 seen from -10
            // gives 15. ScreenToWorldPoint needs that depth to find the way back.
            EXPECT_NEAR(screen.z, world.z + 10, 1e-4f);
            ExpectNear(camera.ScreenToWorldPoint(screen), world);
        }
        // The camera's own axis lands in the middle of the screen.
        Vec3 centre = camera.WorldToScreenPoint({3, -7, 0});
        EXPECT_NEAR(centre.x, c.width / 2.0f, 1e-2f);
        EXPECT_NEAR(centre.y, c.height / 2.0f, 1e-2f);
        // Each case ends by removing its camera, so the next one starts without it.
        World::DestroyImmediate(&camera.gameObject());
    }
}

TEST_F(CameraTest, AnOrthographicViewIsTwiceItsSizeHighAndAspectTimesAsWide) {
    Screen::SetSize(720, 1280);
    Camera& camera = MakeCamera({0, 0, -10});
    camera.SetOrthographicSize(8);
    // With half-height 8 and aspect 720 / 1280 the half-width is 4.5, so the top right corner lies
    // at (4.5, 8). A depth of 10 from z = -10 lands on z = 0.
    ExpectNear(camera.ViewportToWorldPoint({1, 1, 10}), {8 * 720.0f / 1280.0f, 8, 0});
    ExpectNear(camera.ViewportToWorldPoint({0, 0, 10}), {-8 * 720.0f / 1280.0f, -8, 0});
    // An aspect set by hand takes over from the screen's: 8 times 2 puts the right edge at 16.
    camera.SetAspect(2);
    ExpectNear(camera.ViewportToWorldPoint({1, 0.5f, 10}), {16, 0, 0});
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPointIntoTheScene) {
    Screen::SetSize(720, 1280);
    Camera& camera = MakeCamera({0, 0, -10});
    // Pixel (720, 640) is the middle of the right edge, so the ray starts at x = 5 * 0.5625 =
    // 2.8125 and y = 0, parallel to the view axis.
    Ray ortho = camera.ScreenPointToRay({720, 640});
    ExpectNear(ortho.origin, {5 * 720.0f / 1280.0f, 0, -10 + camera.NearClipPlane()});
    ExpectNear(ortho.direction, {0, 0, 1});

    camera.SetOrthographic(false);
    camera.SetFieldOfView(90);
    // The middle of the top edge, with a field of view of 90 degrees, is 45 degrees above the
    // axis, hence the direction (0, 1, 1) normalized.
    Ray perspective = camera.ScreenPointToRay({360, 1280});
    ExpectNear(perspective.direction, Vec3{0, 1, 1}.Normalized());
    // The ray through a world point's screen point passes through that point.
    Vec3 target{1.25f, -2, 4};
    Vec3 screen = camera.WorldToScreenPoint(target);
    Ray through = camera.ScreenPointToRay({screen.x, screen.y});
    // The plane faces the camera and passes through the target, so where the ray meets it can be
    // compared with the target itself. The result is empty when the ray misses.
    auto distance = Plane({0, 0, -1}, target).Raycast(through);
    ASSERT_TRUE(distance.has_value());
    ExpectNear(through.GetPoint(*distance), target);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledCandidate) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& ui = MakeCamera({}, "UI Camera");
    ui.SetMainCandidate(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({}, "first");
    Camera& second = MakeCamera({}, "second");
    EXPECT_EQ(Camera::main(), &first);
    // Deactivating the object takes its camera out of the choice without losing its place: once
    // active again it is the main camera as before.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    World::DestroyImmediate(&second.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    first.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &first);
}

// Width over height would be 0 / 0 here. The answers need not mean anything, but NaN or infinity
// must not reach the callers.
TEST_F(CameraTest, AZeroSizedScreenGivesFiniteAnswers) {
    Screen::SetSize(0, 0);
    Camera& camera = MakeCamera({0, 0, -10});
    Vec3 screen = camera.WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
    Ray ray = camera.ScreenPointToRay({0, 0});
    EXPECT_TRUE(std::isfinite(ray.origin.x) && std::isfinite(ray.direction.z));
}

}  // namespace
}  // namespace engine::testing
