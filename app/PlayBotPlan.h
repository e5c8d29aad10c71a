#pragma once
// The bot's look-ahead: what a drag would leave behind. A held block walks its path one
// cell at a time (along the row first, then the column), trading places with whatever
// stands in the next cell, so the blocks on the path each shift back by one. The plan
// replays that on a copy of the field's kinds and measures the body the block joins.

#include <unordered_map>
#include <vector>

#include "game/blocks/GridPos.h"

namespace app {

using Scripts::BlockSystem::GridPos;

// The kind (biome) of every usable block, by cell.
using KindMap = std::unordered_map<GridPos, int, Scripts::BlockSystem::GridPosHash>;

// The cells a drag from `from` to `to` passes, `to` included, `from` not.
std::vector<GridPos> DragPath(GridPos from, GridPos to);
// The kinds after the drag: the dragged block at `to`, each block on the path one cell
// back toward `from`.
KindMap AfterDrag(KindMap kinds, GridPos from, GridPos to);
// Blocks in the body of the block at `at` (four-way, kinds equal or both line kinds);
// 0 for an empty cell.
int BodySize(const KindMap& kinds, GridPos at);
// BodySize(AfterDrag(kinds, from, to), to) without copying the field: the drag's changes
// lie over the kinds as they are.
int BodySizeAfterDrag(const KindMap& kinds, GridPos from, GridPos to);

}  // namespace app
