#pragma once
// The things that are not blocks or scenery: the ball, hearts (whole and the two
// halves of a broken one), the coin, the gem, the star, the goal block, particle
// shapes and the UI's panels. Items are painted light or white where the game tints
// them (the ball's red flash, particle colours, UI colours).

#include "tools/art/Canvas.h"

namespace art {

Canvas PaintBall();
Canvas PaintHeart();
// side: -1 the left half, 1 the right half, split along a zigzag crack.
Canvas PaintHeartHalf(int side);
Canvas PaintHeartEmpty();
Canvas PaintCoin();
Canvas PaintGem();
Canvas PaintStar();
Canvas PaintGoalBlock();

Canvas PaintParticleSoft();
Canvas PaintParticleSpark();
Canvas PaintParticleSquare();
Canvas PaintParticleRing();

// White, for tinting; nine-slice borders as given by UiBorder().
Canvas PaintUiPanel();
Canvas PaintUiButton();
Canvas PaintUiCircle();
inline constexpr float kUiPanelBorder = 28;
inline constexpr float kUiButtonBorder = 40;

}  // namespace art
