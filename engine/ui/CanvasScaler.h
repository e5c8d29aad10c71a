#pragma once
// Sets the scale factor of the screen canvas on the same object, so that a layout made
// for one reference resolution fits every output size.
//
//   ConstantPixelSize    one unit is scaleFactor pixels, whatever the screen.
//   ScaleWithScreenSize  the reference resolution is stretched to the screen:
//       MatchWidthOrHeight  blends (in log space) between fitting the width (match 0)
//                           and fitting the height (match 1);
//       Expand              the whole reference area stays visible (the smaller ratio);
//       Shrink              the reference area fills the screen (the larger ratio).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Component {
  public:
    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode MatchMode() const { return matchMode_; }
    void SetMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }
    // The factor of ConstantPixelSize.
    float ConstantScaleFactor() const { return constantScaleFactor_; }
    void SetConstantScaleFactor(float factor) { constantScaleFactor_ = factor; }

    // Pixels per canvas unit on an area of this many pixels.
    float ScaleFactorFor(Vec2 screenSize) const;

  private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{720, 1280};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    float constantScaleFactor_ = 1;
};

}  // namespace engine
