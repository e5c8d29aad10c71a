#pragma once
// The interface's icons: white on clear, for the UI to tint, 96 x 96 unless said
// otherwise. The settings gear, a close cross, the levels grid, the sound and haptics
// symbols, a tick, the spiked ceiling and the goal flag of the depth gauge, the loading
// spinner's ring of dots, and the boot screen's small beetle (in its own colours).

#include "tools/art/Canvas.h"

namespace art {

Canvas PaintIconSettings();
Canvas PaintIconClose();
Canvas PaintIconLevels();
Canvas PaintIconSound();
Canvas PaintIconHaptic();
Canvas PaintIconCheck();
Canvas PaintIconCeiling();
Canvas PaintIconFlag();
Canvas PaintSpinner();
Canvas PaintBeetle();

}  // namespace art
