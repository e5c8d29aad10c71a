#pragma once
// The house ads' pictures: a card per map (its sky over its cave, a stack of linked
// blocks in the block colours, the ball dropping in) for the full-screen ads, and the
// banner's strip. The game writes the words over them; the bottom of a card is left
// quiet for its title band.

#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/Themes.h"

namespace art {

inline constexpr int kAdCardWidth = 600;
inline constexpr int kAdCardHeight = 800;
inline constexpr int kAdBannerWidth = 720;
inline constexpr int kAdBannerHeight = 100;

// `variant` picks the block colours and the stack's shape, so that cards differ.
Canvas PaintAdCard(const Theme& theme, const std::vector<Color>& blockColors, int variant);
Canvas PaintAdBanner(const std::vector<Color>& blockColors);

}  // namespace art
