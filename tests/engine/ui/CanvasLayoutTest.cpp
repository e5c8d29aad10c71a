/*
 * Builds small UI trees and checks the screen rectangles and the draw list that come out of them.
 * Anchors, pivots, sizes and positions are set in the units of the parent; ScreenRect and
 * CollectDrawItems give pixels, with the canvas scale and the turns and scales of the ancestors
 * applied. Screen y runs upwards. The screen size is shared state that may change after a tree is
 * built, and results read later must follow it.
 */
#include <gmock/gmock.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

using CanvasLayoutTest = UiFixture;

// One layout made for 720 x 1280, seen on three screens: every element keeps its anchors
// and scales with the canvas.
TEST_F(CanvasLayoutTest, AnchorsHoldAndTheCanvasScalesAtThreeOutputSizes) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The scale is output over reference on the matched axis: 1080 / 720 = 1.5 by width for match
    // 0, 1536 / 1280 = 1.2 by height for match 1.
    const Case cases[] = {
        {720, 1280, 0, 1},      // the reference itself
        {1080, 2400, 0, 1.5f},  // a tall phone, fitted by width
        {2048, 1536, 1, 1.2f},  // a landscape tablet, fitted by height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        // Cuts 100 off the bottom and the top, in screen pixels, so the canvas scale does not
        // apply to it.
        Screen::SetSafeArea({0, 100, static_cast<float>(c.width), c.height - 200.0f});
        RectTransform& canvas = CreateCanvas("Canvas");
        canvas.GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(c.match);

        RectTransform& corner = CreateUiElement("Corner", canvas);  // top-right, inset
        corner.SetAnchors({1, 1}, {1, 1});
        corner.SetPivot({1, 1});
        corner.SetSizeDelta({100, 80});
        corner.SetAnchoredPosition({-20, -30});

        RectTransform& bar = CreateUiElement("Bar", canvas);  // bottom, full width less 20 a side
        bar.SetAnchors({0, 0}, {1, 0});
        bar.SetPivot({0.5f, 0});
        // Between stretched anchors the size delta is added to their span, so -40 makes the bar 40
        // narrower than the canvas, and the centred pivot splits that into 20 a side.
        bar.SetSizeDelta({-40, 120});
        bar.SetAnchoredPosition({0, 10});

        RectTransform& panel = Box(canvas, "Panel", {0, 0}, {400, 300});
        RectTransform& badge = CreateUiElement("Badge", panel);  // the panel's top-left corner
        badge.SetAnchors({0, 1}, {0, 1});
        badge.SetPivot({0, 1});
        badge.SetSizeDelta({50, 50});
        badge.SetAnchoredPosition({10, -10});

        RectTransform& safe = CreateUiElement("Safe", canvas);
        safe.SetAnchors(AnchorsCovering(
            Screen::SafeArea(), {static_cast<float>(c.width), static_cast<float>(c.height)}));
        // The anchors alone span the safe area; a zero size delta keeps the element on it at any
        // scale.
        safe.SetSizeDelta({0, 0});

        const float s = c.scale, w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFactor(), s, 1e-4f);
        ExpectRect(canvas.ScreenRect(), {0, 0, w, h});
        // Pivot and anchor are both top-right, so the left edge is 20 + 100 = 120 units from the
        // right and the bottom edge 30 + 80 = 110 from the top.
        ExpectRect(corner.ScreenRect(), {w - 120 * s, h - 110 * s, 100 * s, 80 * s});
        ExpectRect(bar.ScreenRect(), {20 * s, 10 * s, w - 40 * s, 120 * s});
        ExpectRect(panel.ScreenRect(), {w / 2 - 200 * s, h / 2 - 150 * s, 400 * s, 300 * s});
        // From the screen's centre the panel's left edge is at -200 and its top at 150, so the
        // badge starts at -200 + 10 = -190 and its bottom is at 150 - 10 - 50 = 90.
        ExpectRect(badge.ScreenRect(), {w / 2 - 190 * s, h / 2 + 90 * s, 50 * s, 50 * s});
        ExpectRect(safe.ScreenRect(), Screen::SafeArea());
        World::DestroyImmediate(&canvas.gameObject());
    }
}

TEST_F(CanvasLayoutTest, SafeAreaAnchorsAreFractionsOfTheScreen) {
    const AnchorRange anchors = AnchorsCovering({0, 100, 1080, 2200}, {1080, 2400});
    EXPECT_NEAR(anchors.min.x, 0, 1e-5f);
    // 100 / 2400 at the bottom, and (100 + 2200) / 2400 at the top.
    EXPECT_NEAR(anchors.min.y, 0.0417f, 1e-4f);
    EXPECT_NEAR(anchors.max.x, 1, 1e-5f);
    EXPECT_NEAR(anchors.max.y, 0.9583f, 1e-4f);
    // A minimised window has no screen to cover: the whole parent, not a division by 0.
    const AnchorRange none = AnchorsCovering({0, 0, 0, 0}, {0, 0});
    EXPECT_EQ(none.min, (Vec2{0, 0}));
    EXPECT_EQ(none.max, (Vec2{1, 1}));
}

TEST_F(CanvasLayoutTest, OffsetsAndFillParentMoveTheCornersOnly) {
    RectTransform& canvas = CreateCanvas("Canvas");
    RectTransform& fill = CreateUiElement("Fill", canvas);
    // The pivot is off centre to show that the margins hold wherever it lies.
    fill.SetPivot({0.25f, 0.75f});
    fill.FillParent({10, 20}, {30, 40});
    ExpectRect(fill.ScreenRect(), {10, 20, 720 - 40, 1280 - 60});
    EXPECT_EQ(fill.OffsetMin(), (Vec2{10, 20}));
    // The upper offset is measured from the parent's top-right corner, so margins of 30 and 40
    // come back negative.
    EXPECT_EQ(fill.OffsetMax(), (Vec2{-30, -40}));
}

TEST_F(CanvasLayoutTest, TurnsAndScalesApplyAboutThePivotDownTheTree) {
    RectTransform& canvas = CreateCanvas("Canvas");
    RectTransform& arm = Box(canvas, "Arm", {0, 0}, {200, 100});
    arm.transform().SetLocalEulerAngles({0, 0, 90});
    arm.transform().SetLocalScale({2, 2, 1});
    // The arm's turn and scale carry over to its child: the offset (100, 0) becomes (0, 200) on
    // screen, which puts the tip at (360, 840).
    RectTransform& tip = Box(arm, "Tip", {100, 0}, {10, 10});  // the arm's right end

    // Turned a quarter counter-clockwise and doubled: the right end points up.
    ExpectRect(arm.ScreenRect(), {360 - 100, 640 - 200, 200, 400});
    EXPECT_NEAR(tip.ScreenPoint().x, 360, 0.01f);
    EXPECT_NEAR(tip.ScreenPoint().y, 640 + 200, 0.01f);
    EXPECT_TRUE(tip.ContainsScreenPoint({360, 840}));
    // x = 510 is inside the unturned arm's 160..560 but outside the turned one's 260..460.
    EXPECT_FALSE(arm.ContainsScreenPoint({360 + 150, 640}));  // where it would be unturned

    UiDrawList items;
    tip.gameObject().AddComponent<UiImage>();
    Canvas::CollectDrawItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].rotationDegrees, 90, 0.01f);
    ExpectRect(items[0].rect, {350, 830, 20, 20});
}

TEST_F(CanvasLayoutTest, AWorldCanvasIsSeenThroughTheCamera) {
    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();  // orthographic, 10 units high
    RectTransform& hearts = CreateUiElement("Hearts");
    hearts.gameObject().AddComponent<Canvas>().SetRenderMode(CanvasRenderMode::WorldSpace);
    hearts.SetSizeDelta({300, 100});
    hearts.transform().SetPosition({1, 2, 0});
    hearts.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform& heart = Box(hearts, "Heart", {60, 0}, {50, 50});

    // Ten units fill the 1280 pixels of height, so one unit is 128 pixels, and the heart, 50 *
    // 0.01 = 0.5 units wide, covers 64.
    const float pixelsPerUnit = 1280 / 10.0f;
    // The heart's centre lies at 1 + 60 * 0.01 = 1.6 across.
    const Vec3 centre = camera.WorldToScreenPoint({1.6f, 2, 0});
    ExpectRect(heart.ScreenRect(),
               {centre.x - 0.25f * pixelsPerUnit, centre.y - 0.25f * pixelsPerUnit,
                0.5f * pixelsPerUnit, 0.5f * pixelsPerUnit});
    // Without a camera a world canvas cannot be placed, and draws nothing.
    cameraObject.SetActive(false);
    heart.gameObject().AddComponent<UiImage>();
    UiDrawList items;
    Canvas::CollectDrawItems(items);
    EXPECT_TRUE(items.empty());
}

// What the renderer gets: canvases by sorting order, parents before children, the
// groups' alphas multiplied in, masks as clip rects, and nothing that cannot be seen.
TEST_F(CanvasLayoutTest, TheDrawListIsBackToFrontWithGroupsAndMasksApplied) {
    RectTransform& top = CreateCanvas("Top");
    // This canvas is made first, so creation order alone would draw its popup first; the sorting
    // order must move it to the end.
    top.GetComponent<Canvas>()->SetSortingOrder(5);
    ImageBox(top, "Popup", {0, 0}, {100, 100}).SetSprite("popup");
    RectTransform& hud = CreateCanvas("Hud");
    ImageBox(hud, "Back", {0, 0}, {720, 1280}).SetColor({0.2f, 0.2f, 0.2f, 1});
    RectTransform& dim = Box(hud, "Dimmed", {0, 0}, {300, 300});
    dim.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& inner = Box(dim, "Inner", {0, 0}, {200, 200});
    inner.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.gameObject().AddComponent<RectMask>();
    ImageBox(inner, "Clipped", {150, 0}, {200, 50}).SetColor({1, 0, 0, 1});
    auto& label = Box(inner, "Label", {0, 0}, {100, 40}).gameObject().AddComponent<UiText>();
    label.SetText("Hello");
    label.SetFontSize(20);
    ImageBox(hud, "Clear", {0, 0}, {10, 10}).SetAlpha(0);  // nothing to see
    ImageBox(hud, "Hidden", {0, 0}, {10, 10}).gameObject().SetActive(false);
    UiImage& gauge = ImageBox(hud, "Gauge", {0, -300}, {200, 20});
    gauge.SetFillMethod(ImageFillMethod::Horizontal);
    gauge.SetFillAmount(0.25f);
    // Set after the tree is built: the rects below hold only if the layout is worked out for the
    // new size.
    Screen::SetSize(1080, 1920);  // scale 1.5

    UiDrawList items;
    Canvas::CollectDrawItems(items);
    // Back, Clipped, Label, Gauge and Popup. The two group boxes have no graphic of their own, and
    // the transparent and the inactive image are left out.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].color, (Color{0.2f, 0.2f, 0.2f, 1}));  // Back
    EXPECT_EQ(items[1].color, (Color{1, 0, 0, 0.25f}));       // Clipped, under both groups
    EXPECT_TRUE(items[1].clipped);
    ExpectRect(items[1].clip, {540 - 150, 960 - 150, 300, 300});
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "Hello");
    EXPECT_NEAR(items[2].style.size, 30, 1e-4f);
    EXPECT_NEAR(items[2].color.a, 0.25f, 1e-6f);
    // The full gauge is 200 * 1.5 = 300 pixels wide, so a quarter is 75, kept at the left edge.
    // The uv is cut to the same quarter, so the picture is cropped and not squeezed.
    ExpectRect(items[3].rect, {540 - 150, 960 - 450 - 15, 75, 30});  // Gauge, a quarter
    ExpectRect(items[3].uv, {0, 0, 0.25f, 1});
    EXPECT_FALSE(items[3].clipped);
    EXPECT_EQ(items[4].sprite, "popup");  // the canvas of the higher order, last

    // Drawn again, the same list comes out (the vector is reused, not appended to).
    Canvas::CollectDrawItems(items);
    EXPECT_EQ(items.size(), 5u);
}

TEST_F(CanvasLayoutTest, AZeroSizeScreenDrawsNothing) {
    RectTransform& canvas = CreateCanvas("Canvas");
    ImageBox(canvas, "Back", {0, 0}, {100, 100});
    // The image is active and visible, so the screen size alone has to empty the list.
    Screen::SetSize(0, 0);
    UiDrawList items;
    Canvas::CollectDrawItems(items);
    EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace engine::testing
