// The part of the screen the field is seen in, between the HUD's band and the banner's
// strip: the rectangle for ordinary and odd edges, and the camera it is written to.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiElements.h"
#include "game/kit/SafeAreaFitter.h"
#include "game/ui/FieldViewport.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::UI::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FieldViewportRectTest, TheBandBetweenTheEdgesAsScreenShares) {
    struct Case {
        const char* what;
        float height, bottom, top;
        engine::Rect want;
    };
    const Case cases[] = {
        {"a phone: banner strip and HUD band",
         1280,
         112,
         1114,
         {0, 112 / 1280.f, 1, 1002 / 1280.f}},
        {"no strip, no band", 1280, 0, 1280, {0, 0, 1, 1}},
        {"edges past the screen are cut to it", 1000, -50, 1200, {0, 0, 1, 1}},
        {"edges given the wrong way round", 1000, 800, 200, {0, 0.2f, 1, 0.6f}},
        {"too little room keeps the least share, centred", 1000, 480, 520, {0, 0.35f, 1, 0.3f}},
        {"the least share stays on the screen", 1000, 0, 10, {0, 0, 1, 0.3f}},
        {"no screen", 0, 112, 1114, {0, 0, 1, 1}},
        {"an edge that is not a number", 1280, kNaN, 1114, {0, 0, 1, 1}},
        {"an endless edge", 1280, 112, std::numeric_limits<float>::infinity(), {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Rect r = FieldViewportRect(c.height, c.bottom, c.top);
        EXPECT_NEAR(r.x, c.want.x, 1e-5f);
        EXPECT_NEAR(r.y, c.want.y, 1e-5f);
        EXPECT_NEAR(r.width, c.want.width, 1e-5f);
        EXPECT_NEAR(r.height, c.want.height, 1e-5f);
    }
}

class FieldViewportTest : public engine::testing::SceneFixture {
  protected:
    void TearDown() override {
        SceneFixture::TearDown();
        engine::Screen::Reset();
    }

    // The HUD's band: 166 pixels along the top of `parent`.
    static engine::RectTransform& TopBand(engine::RectTransform& parent) {
        engine::RectTransform& band = engine::CreateUiElement("Band", parent);
        band.SetAnchors({0, 1}, {1, 1});
        band.SetPivot({0.5f, 1});
        band.SetSizeDelta({0, 166});
        return band;
    }
};

// A screen point on the field maps to the same world point before and after: the
// rectangle moves the picture, and a touch follows it.
TEST_F(FieldViewportTest, TheCameraTakesTheRectangleAndItsScreenPointsFollow) {
    engine::Screen::SetSize(720, 1280);
    engine::RectTransform& canvas = engine::CreateCanvas("HUD");
    engine::RectTransform& band = TopBand(canvas);
    engine::RectTransform& strip = engine::CreateUiElement("Strip", canvas);
    strip.SetAnchors({0, 0}, {1, 0});
    strip.SetPivot({0.5f, 0});
    strip.SetSizeDelta({0, 112});
    engine::GameObject& object = engine::GameObject::Create("Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(10);
    auto& view = object.AddComponent<FieldViewport>();
    view.camera = &camera;
    view.top = &band;
    view.bottom = &strip;
    Step(2);
    EXPECT_NEAR(camera.ViewportRect().y * 1280, 112, 0.5f);
    EXPECT_NEAR(camera.ViewportRect().YMax() * 1280, 1280 - 166, 0.5f);
    EXPECT_NEAR(camera.Aspect(), 720.0f / (1280 - 166 - 112), 1e-4f);
    // The camera's middle is drawn in the middle of the free part.
    const engine::Vec3 middle =
        camera.WorldToScreenPoint(object.transform().Position() + engine::Vec3{0, 0, 5});
    EXPECT_NEAR(middle.y, 112 + (1280 - 166 - 112) / 2.0f, 0.5f);
    const engine::Vec3 back = camera.ScreenToWorldPoint({360, 300, 5});
    EXPECT_NEAR(camera.WorldToScreenPoint(back).y, 300, 1e-3f);

    view.camera = nullptr;  // a missing camera is stepped over
    Step();
}

// The rectangle is kept while nothing that places it changes, and follows a new screen or
// safe area even when the fitter that moves the HUD's band runs after it in the frame.
TEST_F(FieldViewportTest, TheRectangleIsKeptUntilTheScreenChangesAndThenFollowsTheBand) {
    engine::Screen::SetSize(720, 1280);
    engine::RectTransform& canvas = engine::CreateCanvas("HUD");
    engine::RectTransform& safe = engine::CreateUiElement("SafeArea", canvas);
    safe.FillParent();
    engine::RectTransform& band = TopBand(safe);
    engine::GameObject& object = engine::GameObject::Create("Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    auto& view = object.AddComponent<FieldViewport>();
    view.camera = &camera;
    view.top = &band;
    // Made after the viewport, so its Update comes later in each frame.
    safe.gameObject().AddComponent<VelmoraKit::Common::SafeAreaFitter>().safeAreaContent = &safe;
    Step(3);
    EXPECT_NEAR(camera.ViewportRect().YMax() * 1280, 1280 - 166, 0.5f);
    const int placed = view.PlaceCount();
    Step(30);
    EXPECT_EQ(view.PlaceCount(), placed) << "nothing changed: the rectangle is kept";

    // A notch: the safe area loses 80 px at the top; the band moves down with it.
    engine::Screen::SetSafeArea({0, 0, 720, 1200});
    Step(2);
    EXPECT_NEAR(camera.ViewportRect().YMax() * 1280, 1200 - 166, 0.5f);
    engine::Screen::SetSize(720, 1000);
    engine::Screen::SetSafeArea({0, 0, 720, 1000});
    Step(2);
    EXPECT_NEAR(camera.ViewportRect().YMax() * 1000, 1000 - 166, 0.5f);

    camera.SetViewportRect({0, 0, 1, 1});  // someone else wrote the camera's rectangle
    Step(2);
    EXPECT_NEAR(camera.ViewportRect().YMax() * 1000, 1000 - 166, 0.5f);
    const int settled = view.PlaceCount();
    Step(10);
    EXPECT_EQ(view.PlaceCount(), settled);
}

}  // namespace
}  // namespace Scripts::UI::testing
