#pragma once
// The tutorial's pictures: the pointing hand that shows a drag, the arrow head of the
// swipe hint, the correct mark after a lesson and the warning sign
// under the ceiling. Painted in their own colours with dark rims, so they read over any
// block colour and any scenery.

#include "tools/art/Canvas.h"

namespace art {

// A white-gloved hand pointing up. Its fingertip lies at HandFingertip() (canvas pixels,
// y down), which the scene puts on the point the hand touches.
Canvas PaintPointingHand();
Vec2 HandFingertip();
inline constexpr int kHandWidth = 160;
inline constexpr int kHandHeight = 208;

// A bold arrow head pointing right (+x).
Canvas PaintArrowHead();
// A check mark on a green disc.
Canvas PaintCorrectMark();
// A warning sign: an exclamation mark in a rounded yellow triangle.
Canvas PaintWarningSign();

}  // namespace art
