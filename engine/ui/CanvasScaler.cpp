/*
 * Turns a screen size into pixels per canvas unit, from a fixed factor or from the ratios to the
 * reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor_;
    // Keeps zero out of the divisions and of log2 below.
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screenSize.x <= 0 ||
        screenSize.y <= 0)
        return 1;
    const float byWidth = screenSize.x / referenceResolution_.x;
    const float byHeight = screenSize.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // In log space, so that doubling one side and halving the other cancel out.
    const float blended = LerpUnclamped(std::log2(byWidth), std::log2(byHeight), match_);
    // Ratios 2 and 0.5 at match 0.5 have logs 1 and -1, giving factor 1; a plain average would
    // give 1.25.
    return std::exp2(blended);
}

}  // namespace engine
