#pragma once
// The largest stage a level table may ask for, checked when the table loads. The block
// field keeps a record for every cell it spawned and the stage tool prints every cell,
// so these keep memory and time in bounds whatever a designer types. They stand far
// above the shipped table (11 columns, 28 block rows a floor with the pass's addition,
// 7 floors): the largest stage they allow has about 26,000 rows of 64 cells.

namespace Scripts::LevelSystem {

// Columns of a stage: a row's stageWidth plus any map's stageWidthOffset.
inline constexpr int kMaxStageColumns = 64;
// Block rows of a floor: a row's heightPerFloor plus the most any pass adds
// (loopDifficultyRate.heightPerFloor.max).
inline constexpr int kMaxRowsPerFloor = 256;
// Floors down to the goal: a row's floorsToGoal.
inline constexpr int kMaxFloorsToGoal = 100;

}  // namespace Scripts::LevelSystem
