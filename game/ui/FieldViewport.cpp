#include "game/ui/FieldViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/scene/World.h"
#include "game/ads/HouseAdScreen.h"

namespace Scripts::UI {

namespace {
// The house screen is made when the network first needs it: look again now and then.
constexpr int kLookForHouseEvery = 30;
}  // namespace

engine::Rect FieldViewportRect(float screenHeight, float bottomPx, float topPx, float minShare) {
    const engine::Rect whole{0, 0, 1, 1};
    if (!(screenHeight > 0) || !std::isfinite(bottomPx) || !std::isfinite(topPx))
        return whole;
    float bottom = std::clamp(bottomPx / screenHeight, 0.0f, 1.0f);
    float top = std::clamp(topPx / screenHeight, 0.0f, 1.0f);
    if (top < bottom)
        std::swap(top, bottom);
    const float share = std::clamp(minShare, 0.0f, 1.0f);
    if (top - bottom < share) {
        const float middle = (top + bottom) / 2;
        bottom = std::clamp(middle - share / 2, 0.0f, 1.0f - share);
        top = bottom + share;
    }
    return {0, bottom, 1, top - bottom};
}

float FieldViewport::BannerTopPx() {
    if (!_house && --_lookForHouseIn <= 0) {
        _lookForHouseIn = kLookForHouseEvery;
        _house = engine::World::FindObjectOfType<Ads::HouseAdScreen>();
    }
    const Ads::HouseAdScreen* house = _house.Get();
    if (!house || !house->IsBannerShown())
        return 0;
    const engine::RectTransform* banner = house->BannerRect();
    if (!banner)
        return 0;
    const engine::Rect r = banner->ScreenRect();
    // Only a banner along the bottom takes the field's bottom.
    return r.y <= 1 ? r.YMax() : 0;
}

void FieldViewport::Apply() {
    engine::Camera* view = camera.Get();
    if (!view)
        return;
    const float height = static_cast<float>(engine::Screen::Height());
    const float topPx = top ? top->ScreenRect().y : height;
    const float bottomPx = std::max(bottom ? bottom->ScreenRect().YMax() : 0.0f, BannerTopPx());
    _viewport = FieldViewportRect(height, bottomPx, topPx);
    view->SetViewportRect(_viewport);
}

}  // namespace Scripts::UI
