#pragma once
// One value that grows with every pass through the level table: initial + increment per
// pass, capped at max (there is no lower bound).

#include "engine/resources/AssetReader.h"

namespace Scripts::LevelSystem {

struct DifficultyParameter {
    float initial = 0;
    float increment = 0;
    float max = 0;

    float Initial() const { return initial; }
    float Increment() const { return increment; }
    float Max() const { return max; }

    // min(initial + increment * loop, max), in float.
    float GetLoopValue(int loop) const;
    // The same, truncated toward zero and held inside the int range.
    int GetLoopInt(int loop) const;
};

void ReadFields(const engine::AssetReader& reader, DifficultyParameter& out);

}  // namespace Scripts::LevelSystem
