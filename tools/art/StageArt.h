#pragma once
// Per map: the sky above the surface, the cave behind the field, the side walls and the
// ceiling's slab; shared by all maps: the ceiling's spikes and the safety bar. Walls
// tile vertically, the ceiling, its spikes and the safety bar horizontally.

#include "tools/art/Canvas.h"
#include "tools/art/Themes.h"

namespace art {

Canvas PaintSky(const Theme& theme);
Canvas PaintUnderground(const Theme& theme);
Canvas PaintWall(const Theme& theme);
Canvas PaintCeiling(const Theme& theme);
Canvas PaintSpikes();
Canvas PaintSafetyBar();

}  // namespace art
