#pragma once
// How a level's rows are cut into floors, and what the block field puts in a cell by its
// place: ordinary blocks from the cell generator, the goal, or nothing. Pure; shared by
// the block field and the stage tools.
//
// A floor has H = layerRange + emptyRangeUp + emptyRangeDown rows: rows 0 to layerRange
// within it hold blocks, the rest are the empty band. The goal sits in column 0 of the
// last floor, emptyRangeUp rows below its last block row.

#include "game/blocks/GridPos.h"

namespace Scripts::BlockSystem {

struct RowPlace {
    int floor;          // 0 at the top
    int heightInLayer;  // 0 at the floor's top row
};

enum class CellRole {
    Blocks,  // ask the cell generator
    Goal,    // the goal block
    Empty,   // the band between floors, or the goal's column of an earlier floor
    Beyond,  // below the last floor: never filled
};

struct FloorLayout {
    int layerRange = 10;  // last block row index of a floor
    int goalLayer = 0;    // number of floors; the goal is in the last
    int emptyRangeUp = 0;
    int emptyRangeDown = 0;

    // Never below 1, whatever the values, so that a row always has a floor.
    int FloorHeight() const;
    RowPlace Locate(int y) const;
    // Rows above the surface are always empty.
    CellRole RoleOf(GridPos cell) const;
    int GoalRow() const;
    float MaxDepth() const { return static_cast<float>(GoalRow()); }
};

// The columns of a field `width` wide around column 0: -rangeL to rangeR; an even width
// puts its extra column on the right.
struct ColumnRange {
    int rangeL;
    int rangeR;

    static ColumnRange FromWidth(int width);
};

}  // namespace Scripts::BlockSystem
