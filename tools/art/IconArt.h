#pragma once
// The program's icon for the desktop (the .desktop entry's "deepdrop" icon): the ball
// falling into a stack of coloured blocks on a dark shaft, square, 256 x 256.

#include <span>

#include "tools/art/Canvas.h"

namespace art {

inline constexpr int kIconSize = 256;

// `blockColors` are the game's block colours (at least one).
Canvas PaintAppIcon(std::span<const Color> blockColors);

}  // namespace art
