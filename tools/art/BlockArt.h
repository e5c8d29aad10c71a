#pragma once
// The block atlas and the block's quarter-piece meshes.
//
// Atlas: kAtlasColumns x kAtlasRows cells (game/blocks/BlockKind.h), one per biome
// index (row = LevelOf(index), column = ColourOf(index), row 0 at the top). Each cell is
// two tiles side by side: on the left the block drawn with its outer edges (outline,
// bevel, rounded corners), on the right the same block joined to its neighbours (no
// edges, its face running to the borders). Each tile is ringed by a thin gutter that
// repeats its own outermost pixels, so that sampling at a tile's edge never reaches
// another look.
//
// A tile is 96 pixels a side: about the size of a block on a 720-wide screen, so blocks
// are drawn sharp without holding more picture than that.
//
// Meshes: a block is four quarters (left-up, right-up, left-down, right-down) of half a
// unit each, each in an edged and a joined variant. Their texture coordinates address
// cell (0, 0); a block of another kind shifts them by one cell per column and row.

#include <vector>

#include "game/blocks/BlockKind.h"
#include "tools/art/ArtOutput.h"
#include "tools/art/Canvas.h"

namespace art {

using Scripts::BlockSystem::kAtlasColumns;
using Scripts::BlockSystem::kAtlasRows;
inline constexpr int kBlockTile = 96;
inline constexpr int kTileGutter = 2;
inline constexpr int kTileSpan = kBlockTile + 2 * kTileGutter;  // a tile with its gutter
inline constexpr int kAtlasCellWidth = 2 * kTileSpan;
inline constexpr int kAtlasCellHeight = kTileSpan;

// blockColors: one colour per special kind (0..7), then one per colour column (8..15).
Canvas PaintBlockAtlas(const std::vector<Color>& blockColors);
void WriteBlockMeshes(ArtOutput& out);

}  // namespace art
