#pragma once
// One suggested block move that would make a link, as the link suggestion search gives
// it. A plain record; the blocks are the field's own and live as long as the field's
// map holds them.

#include "game/blocks/GridPos.h"

namespace Scripts::BlockSystem {
class PuzzleBlock;
}

namespace Scripts::Puzzle::Analysis {

enum class SuggestionReason : int {
    // Move a block into the cell between two blocks so that the three link.
    InsertBetweenSameColor = 0,
    // Move a block into the empty cell directly under a block of its colour.
    PlaceUnderNeighbor = 1,
};

class MoveSuggestion {
  public:
    using PuzzleBlock = Scripts::BlockSystem::PuzzleBlock;

    PuzzleBlock* From = nullptr;
    // Insert: the block now in the target cell. Place: the block above the target cell.
    PuzzleBlock* ToBlock = nullptr;
    Scripts::BlockSystem::GridPos ToIndex;
    SuggestionReason Reason = SuggestionReason::InsertBetweenSameColor;
    PuzzleBlock* EndA = nullptr;
    PuzzleBlock* EndB = nullptr;  // none for PlaceUnderNeighbor
    // Cells From travels (Manhattan distance to ToIndex); smaller is better.
    int Score = 0;
};

}  // namespace Scripts::Puzzle::Analysis
