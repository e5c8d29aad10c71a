#include "game/ui/FieldViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HouseAdNetwork.h"
#include "game/ads/HouseAdScreen.h"

namespace Scripts::UI {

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
    // Only the house network draws its banner in the game's own UI.
    const auto* house =
        dynamic_cast<const Ads::HouseAdNetwork*>(&Ads::AdsManager::Instance().Sdk());
    const Ads::HouseAdScreen* screen = house ? house->Screen() : nullptr;
    if (!screen || !screen->IsBannerShown())
        return 0;
    const engine::RectTransform* banner = screen->BannerRect();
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
