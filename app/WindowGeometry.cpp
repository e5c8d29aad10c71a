/*
 * Fits the game's 9:16 picture into a given area and decides the rectangle the window opens with.
 * FitAspect supplies just a size, placed at 0, 0; Letterbox centres it in the output, while
 * FittedDefault derives the first window size from it. ChooseWindowPlacement goes through its
 * sources in order and returns at the first that applies. ToScreen works from the picture
 * rectangle stored in the mapping, which has to be in output pixels.
 */
#include "app/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Long long: 8192-point sides times the aspect's terms stay far from overflow either way.
IntRect FitAspect(int width, int height) {
    const long long w = width;
    const long long h = height;
    // Cross-multiplied, so no ratio gets rounded. For 1920 x 1080, 2457600 > 777600: height is the
    // limit and the width becomes 1080 * 720 / 1280 = 607.
    if (w * kGameHeight > h * kGameWidth) {
        const int fitted = static_cast<int>(h * kGameWidth / kGameHeight);
        return {0, 0, fitted, height};
    }
    return {0, 0, width, static_cast<int>(w * kGameHeight / kGameWidth)};
}

// Rectangles that do not meet would give a negative side; it is clamped to zero.
IntRect Intersection(const IntRect& a, const IntRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The default: the game's size, scaled down (at its aspect) to the usable height.
IntRect FittedDefault(const IntRect& display) {
    const int height = std::min(kGameHeight, display.height - kWindowDecorationAllowance);
    const int width = std::min(display.width, kGameWidth);
    // Raised to the minimums before fitting, so even a negative usable height gives a real size. A
    // 1920 x 1080 display leaves 1016 of height and gives 571 x 1016.
    IntRect size = FitAspect(std::max(width, kMinWindowWidth), std::max(height, kMinWindowHeight));
    size.width = std::max(size.width, kMinWindowWidth);
    size.height = std::max(size.height, kMinWindowHeight);
    return size;
}

// A remembered window must still show this much on some display to open where it was.
constexpr int kVisibleMargin = 64;

}  // namespace

IntRect Letterbox(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0)
        return {};
    IntRect picture = FitAspect(outputWidth, outputHeight);
    // An odd remainder puts the extra pixel on the right or bottom: 1920 - 607 leaves 656 on the
    // left and 657 on the right.
    picture.x = (outputWidth - picture.width) / 2;
    picture.y = (outputHeight - picture.height) / 2;
    return picture;
}

WindowPlacement ChooseWindowPlacement(std::span<const IntRect> displays,
                                      const std::optional<SavedWindow>& saved,
                                      const std::optional<IntRect>& requestedSize,
                                      bool fullscreenRequested) {
    // The extra 64 cancels the decoration allowance, so FittedDefault yields the full 720 x 1280.
    const IntRect primary =
        displays.empty() ? IntRect{0, 0, kGameWidth, kGameHeight + 64} : displays.front();
    WindowPlacement placement;
    placement.fullscreen = fullscreenRequested;
    // An explicit size is taken as it is, without minimum or display limit, and a remembered
    // full-screen state is ignored.
    if (requestedSize) {
        placement.bounds = {0, 0, requestedSize->width, requestedSize->height};
        return placement;
    }
    if (!saved) {
        placement.bounds = FittedDefault(primary);
        return placement;
    }
    placement.fullscreen = fullscreenRequested || saved->fullscreen;
    IntRect bounds = saved->bounds;
    // std::clamp needs its upper bound to be no less than its lower one, hence the inner max for a
    // very small display.
    bounds.width =
        std::clamp(bounds.width, kMinWindowWidth, std::max(kMinWindowWidth, primary.width));
    bounds.height =
        std::clamp(bounds.height, kMinWindowHeight, std::max(kMinWindowHeight, primary.height));
    // The first display in order that shows enough wins. At x = -650 a 720-wide window shows 70
    // points on a display starting at 0 and stays; at -660 it shows 60 and does not.
    for (const IntRect& display : displays) {
        const IntRect seen = Intersection(bounds, display);
        if (seen.width >= std::min(kVisibleMargin, bounds.width) &&
            seen.height >= std::min(kVisibleMargin, bounds.height)) {
            // The clamp above used the first display; this one may be smaller. The position stays
            // unchanged.
            bounds.width = std::min(bounds.width, std::max(kMinWindowWidth, display.width));
            bounds.height = std::min(bounds.height, std::max(kMinWindowHeight, display.height));
            placement.bounds = bounds;
            placement.centered = false;
            return placement;
        }
    }
    placement.bounds = {0, 0, bounds.width, bounds.height};
    return placement;
}

engine::Vec2 PointerMapping::ToScreen(float windowX, float windowY) const {
    // A window without size would divide by zero, so the scale falls back to 1.
    const float scaleX = windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1.0f;
    const float scaleY = windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1.0f;
    const float x = windowX * scaleX - static_cast<float>(picture.x);
    const float y = windowY * scaleY - static_cast<float>(picture.y);
    // Flips y: the picture's top edge maps to its height, its bottom edge to 0. Points over the
    // bars are not clamped and fall outside the picture's range.
    return {x, static_cast<float>(picture.height) - y};
}

}  // namespace app
