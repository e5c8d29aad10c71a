/*
 * Fits a camera's viewport between two UI edges and redoes the work only on a change. Apply takes
 * a snapshot through ReadInputs, compares it with the one last placed for, and passes the pixel
 * edges to FieldViewportRect, which depends on its arguments alone.
 */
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
    // Written as a negated comparison so that a height that is not a number is caught as well.
    if (!(screenHeight > 0) || !std::isfinite(bottomPx) || !std::isfinite(topPx))
        return whole;
    float bottom = std::clamp(bottomPx / screenHeight, 0.0f, 1.0f);
    float top = std::clamp(topPx / screenHeight, 0.0f, 1.0f);
    if (top < bottom)
        std::swap(top, bottom);
    const float share = std::clamp(minShare, 0.0f, 1.0f);
    // Edges at 500 and 600 of 1000 leave 0.1; with a share of 0.3 around the middle 0.55 the band
    // becomes 0.4 to 0.7. Near an edge of the screen the clamp shifts the band inwards instead of
    // shrinking it.
    if (top - bottom < share) {
        const float middle = (top + bottom) / 2;
        bottom = std::clamp(middle - share / 2, 0.0f, 1.0f - share);
        top = bottom + share;
    }
    return {0, bottom, 1, top - bottom};
}

const engine::RectTransform* FieldViewport::ShownBanner() {
    // Only the house network draws its banner in the game's own UI.
    const Ads::AdMediationSdk& sdk = Ads::AdsManager::Instance().Sdk();
    if (_sdkAsked != &sdk) {
        _sdkAsked = &sdk;
        _houseNetwork = dynamic_cast<const Ads::HouseAdNetwork*>(&sdk);
    }
    const auto* house = static_cast<const Ads::HouseAdNetwork*>(_houseNetwork);
    const Ads::HouseAdScreen* screen = house ? house->Screen() : nullptr;
    if (!screen || !screen->IsBannerShown())
        return nullptr;
    return screen->BannerRect();
}

float FieldViewport::BannerTopPx(const engine::RectTransform* banner) const {
    if (!banner)
        return 0;
    const engine::Rect r = banner->ScreenRect();
    // Only a banner along the bottom takes the field's bottom.
    return r.y <= 1 ? r.YMax() : 0;
}

FieldViewport::Inputs FieldViewport::ReadInputs() {
    Inputs in;
    in.camera = camera.Get();
    in.top = top.Get();
    in.bottom = bottom.Get();
    in.screenWidth = engine::Screen::Width();
    in.screenHeight = engine::Screen::Height();
    in.safeArea = engine::Screen::SafeArea();
    in.sdk = &Ads::AdsManager::Instance().Sdk();
    in.banner = ShownBanner();
    // Without a banner these fields keep their defaults, so two snapshots without one compare
    // equal.
    if (const engine::RectTransform* banner = in.banner) {
        in.bannerAnchorMin = banner->AnchorMin();
        in.bannerAnchorMax = banner->AnchorMax();
        in.bannerPivot = banner->Pivot();
        in.bannerSize = banner->SizeDelta();
        in.bannerAt = banner->AnchoredPosition();
    }
    return in;
}

void FieldViewport::Apply() {
    engine::Camera* view = camera.Get();
    if (!view)
        return;
    const Inputs in = ReadInputs();
    // The camera's own rectangle is compared too, so a value written from elsewhere is replaced.
    const bool changed = !_placed || !(in == _placedFor) || !(view->ViewportRect() == _viewport);
    // A single change thus places twice: its own frame sets _settling, the next unchanged frame
    // places again and clears it, and the one after returns here.
    if (!changed && !_settling)
        return;
    // One more pass after a change: what follows it in the same frame is caught then.
    _settling = changed;
    _placedFor = in;
    _placed = true;
    ++_placeCount;
    const float height = static_cast<float>(in.screenHeight);
    const float topPx = in.top ? in.top->ScreenRect().y : height;
    const float bottomPx =
        std::max(in.bottom ? in.bottom->ScreenRect().YMax() : 0.0f, BannerTopPx(in.banner));
    _viewport = FieldViewportRect(height, bottomPx, topPx);
    view->SetViewportRect(_viewport);
}

}  // namespace Scripts::UI
