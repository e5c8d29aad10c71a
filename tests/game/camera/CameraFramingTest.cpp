#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "game/camera/CustomGroupComposer.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace Scripts::CameraSystems::testing {
namespace {

class CameraFramingTest : public CameraRigFixture {
  protected:
    // Whether a world point at the field's depth is on screen.
    bool OnScreen(engine::Vec3 world) {
        const engine::Vec3 v = camera().WorldToViewportPoint(world);
        return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    }
};

// Portrait phones of three shapes and a landscape window: the field's full width is in
// view with the margin, and the zoom is exactly what the group asks for.
TEST_F(CameraFramingTest, TheWholeFieldWidthFitsAtEveryAspectRatio) {
    struct Case {
        int width, height;
        int widthL, widthR;
    };
    for (const Case& c : {Case{720, 1280, 3, 3}, Case{1080, 2340, 3, 4}, Case{768, 1024, 5, 5},
                          Case{1280, 720, 3, 3}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " field " << c.widthL << "+" << c.widthR);
        engine::Screen::SetSize(c.width, c.height);
        manager().Init(c.widthL, c.widthR, -40, nullptr, nullptr);
        Step();
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        const float halfWidth = static_cast<float>(c.widthL + c.widthR + 2) * 0.5f;
        EXPECT_NEAR(camera().OrthographicSize(), 1 + std::max(0.0f, halfWidth / aspect), 1e-4f);

        const float y = target().Position().y;
        const float left = -static_cast<float>(c.widthL) - 0.5f;
        const float right = static_cast<float>(c.widthR) + 0.5f;
        EXPECT_TRUE(OnScreen({left, y, 0}));
        EXPECT_TRUE(OnScreen({right, y, 0}));
        // The margin is about one unit per side: a column more would not fit.
        EXPECT_FALSE(OnScreen({left - 2.5f, y, 0}));
        EXPECT_FALSE(OnScreen({right + 2.5f, y, 0}));
    }
}

// The camera follows its own target, not the group's middle: a member far above must be
// reached from where the camera is (sizing to the group's half-height left it out of view).
TEST_F(CameraFramingTest, ATallMemberZoomsOutUntilItIsInViewToo) {
    manager().Init(3, 3, -40, nullptr, nullptr);
    Step();
    const float fieldOnly = camera().OrthographicSize();
    engine::GameObject& ceiling = Place("Ceiling", {0, 30, 0});
    EXPECT_FALSE(OnScreen({0, 30, 0}));
    manager().AddTarget(ceiling.transform(), 0, 1, 0.1f);
    Step();
    const float cameraY = camera().transform().Position().y;
    EXPECT_NEAR(camera().OrthographicSize(), 1 + (30 + 0.1f - cameraY), 1e-3f);
    EXPECT_TRUE(OnScreen({0, 30, 0}));
    EXPECT_TRUE(OnScreen({-3.5f, target().Position().y, 0})) << "and the field still";

    manager().RemoveTarget(ceiling.transform(), 1);
    StepSeconds(1.1);
    EXPECT_NEAR(camera().OrthographicSize(), fieldOnly, 1e-4f);
}

TEST_F(CameraFramingTest, WithoutAGroupTheLensIsLeftAlone) {
    vCam().gameObject().GetComponent<CustomGroupComposer>()->_targetGroup = nullptr;
    vCam().Lens().orthographicSize = 6.5f;
    Step();
    EXPECT_FLOAT_EQ(camera().OrthographicSize(), 6.5f);
}

TEST(CustomGroupComposer, TheTallerOfHeightAndWidthOverAspectWinsPlusTheBuffer) {
    EXPECT_FLOAT_EQ(CustomGroupComposer::OrthographicSizeFor({4, 1, 0}, 0.5f, 1), 9);
    EXPECT_FLOAT_EQ(CustomGroupComposer::OrthographicSizeFor({4, 10, 0}, 0.5f, 1), 11);
    EXPECT_FLOAT_EQ(CustomGroupComposer::OrthographicSizeFor({4, 1, 0}, 2, 0.5f), 2.5f);
    // A minimised window has no shape: the height alone decides.
    EXPECT_FLOAT_EQ(CustomGroupComposer::OrthographicSizeFor({4, 1, 0}, 0, 1), 2);
}

}  // namespace
}  // namespace Scripts::CameraSystems::testing
