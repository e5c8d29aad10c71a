#pragma once
// Hit points of a new block by its biome index. Level-1 blocks get the table's first entry
// plus the level's first-block hardness; deeper levels get their table entry raised to the
// level's base hardness. Special kinds have one hit point.

#include <vector>

namespace Scripts::BlockSystem {

// `blockHPs` holds one entry per block level (entry L - 1 for level L); levels past its end
// use its last entry, and an empty table gives every block one hit point. A power beyond the int
// range gives the largest int.
int BlockHitPoints(int biome, const std::vector<int>& blockHPs, int firstBlockHardness,
                   int hardnessMultiplierBase);

// base ^ exponent as single-precision float arithmetic would give it when correctly
// rounded, truncated toward zero and clamped to the int range. Computed exactly in
// integers so that every machine agrees.
int PowerHitPoints(int base, int exponent);

}  // namespace Scripts::BlockSystem
