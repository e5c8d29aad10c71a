#pragma once
// The picture of a balance run (balance.png): per level, each player's completion rate
// (top) and median time of its completed tries (bottom), the target bands drawn behind
// them in the player's colour, and the bands' verdicts underneath. Drawn with our own
// image code; labels through the text rasterizer when one is given (without one the
// picture has no words but is otherwise the same).

#include <string>
#include <vector>

#include "app/BalanceTable.h"
#include "engine/render/Image.h"

namespace engine {
class TextRasterizer;
}

namespace app {

engine::Image DrawBalancePlot(const BalanceStats& stats, const std::vector<std::string>& players,
                              const LevelFacts& facts, const std::vector<BandResult>& bands,
                              engine::TextRasterizer* text);

}  // namespace app
