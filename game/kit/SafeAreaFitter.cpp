/*
 * Refits the content's anchors in Update when the safe area or orientation has changed, recording
 * both only after the write, so a frame that returns early is tried again.
 */
#include "game/kit/SafeAreaFitter.h"

#include "engine/camera/Screen.h"

namespace VelmoraKit::Common {

void SafeAreaFitter::Update() {
    engine::RectTransform* content = safeAreaContent.Get();
    if (!content)
        return;
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    if (width <= 0 || height <= 0)
        return;
    const engine::Rect area = engine::Screen::SafeArea();
    const ScreenOrientation orientation =
        width >= height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    // The _fits test forces the first fit, whatever the initial fields hold.
    if (_fits > 0 && area == _lastSafeArea && orientation == _screenOrientation)
        return;
    content->SetAnchors(
        engine::AnchorsCovering(area, {static_cast<float>(width), static_cast<float>(height)}));
    _lastSafeArea = area;
    _screenOrientation = orientation;
    ++_fits;
}

}  // namespace VelmoraKit::Common
