#include "app/WindowGeometry.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(LetterboxTest, KeepsTheGamesAspectCentredInAnyOutput) {
    struct Case {
        int width, height;
        IntRect picture;
    };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},     // exact
        {1440, 2560, {0, 0, 1440, 2560}},   // HiDPI: every pixel of the output
        {1000, 1280, {140, 0, 720, 1280}},  // wide: bars left and right
        {720, 1500, {0, 110, 720, 1280}},   // tall: bars above and below
        {1920, 1080, {656, 0, 607, 1080}},  // a landscape screen, full
        {1, 1, {0, 0, 0, 1}},               // too small for a pixel of it: nothing drawn
        {0, 0, {0, 0, 0, 0}},               // minimised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const IntRect picture = Letterbox(c.width, c.height);
        EXPECT_EQ(picture, c.picture);
        EXPECT_EQ(picture.IsEmpty(), c.picture.IsEmpty());
    }
}

TEST(WindowPlacementTest, ExplicitThenRememberedThenFittedToTheUsableHeight) {
    const std::vector<IntRect> laptop = {{0, 0, 1920, 1040}};
    // Nothing asked, nothing saved: 720 x 1280 shrunk to the usable height, at 9:16.
    WindowPlacement fitted = ChooseWindowPlacement(laptop, std::nullopt, std::nullopt, false);
    EXPECT_TRUE(fitted.centered);
    EXPECT_EQ(fitted.bounds.height, 1040 - kWindowDecorationAllowance);
    EXPECT_EQ(fitted.bounds.width, (1040 - kWindowDecorationAllowance) * 9 / 16);
    // A tall screen gets the full size.
    const std::vector<IntRect> tall = {{0, 0, 1440, 2560}};
    EXPECT_EQ(ChooseWindowPlacement(tall, std::nullopt, std::nullopt, false).bounds,
              (IntRect{0, 0, 720, 1280}));

    const SavedWindow saved{{100, 50, 400, 700}, true};
    const WindowPlacement remembered = ChooseWindowPlacement(laptop, saved, std::nullopt, false);
    EXPECT_FALSE(remembered.centered);
    EXPECT_EQ(remembered.bounds, saved.bounds);
    EXPECT_TRUE(remembered.fullscreen);

    // An explicit size wins over what was saved, centred, windowed unless asked.
    const WindowPlacement asked =
        ChooseWindowPlacement(laptop, saved, IntRect{0, 0, 300, 500}, false);
    EXPECT_TRUE(asked.centered);
    EXPECT_EQ(asked.bounds, (IntRect{0, 0, 300, 500}));
    EXPECT_FALSE(asked.fullscreen);
}

TEST(WindowPlacementTest, ARememberedWindowOffEveryScreenComesBackToTheFirst) {
    const std::vector<IntRect> displays = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
    // On the second display: stays there, shrunk to fit it.
    const SavedWindow second{{2000, 10, 600, 1900}, false};
    const WindowPlacement onSecond = ChooseWindowPlacement(displays, second, std::nullopt, false);
    EXPECT_FALSE(onSecond.centered);
    EXPECT_EQ(onSecond.bounds.x, 2000);
    EXPECT_LE(onSecond.bounds.height, 1040);
    // The display it was on is gone: centred on the first, at its size.
    const SavedWindow gone{{5000, 3000, 500, 800}, false};
    const WindowPlacement back = ChooseWindowPlacement(displays, gone, std::nullopt, false);
    EXPECT_TRUE(back.centered);
    EXPECT_EQ(back.bounds.width, 500);
    EXPECT_EQ(back.bounds.height, 800);
}

TEST(PointerMappingTest, WindowPointsBecomeBottomLeftPicturePixels) {
    // A HiDPI window of 500 x 640 points drawn at 1000 x 1280 pixels: bars of 140 pixels.
    const PointerMapping mapping{500, 640, 1000, 1280, Letterbox(1000, 1280)};
    const engine::Vec2 middle = mapping.ToScreen(250, 320);
    EXPECT_FLOAT_EQ(middle.x, 360);
    EXPECT_FLOAT_EQ(middle.y, 640);
    const engine::Vec2 topLeftOfPicture = mapping.ToScreen(70, 0);
    EXPECT_FLOAT_EQ(topLeftOfPicture.x, 0);
    EXPECT_FLOAT_EQ(topLeftOfPicture.y, 1280);
    // In the bar: outside the picture, where nothing is hit.
    EXPECT_LT(mapping.ToScreen(10, 320).x, 0);
}

}  // namespace
}  // namespace app
