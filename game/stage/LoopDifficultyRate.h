#pragma once
// The five difficulty values of a pass through the level table.

#include "engine/resources/AssetReader.h"
#include "game/stage/DifficultyParameter.h"

namespace Scripts::LevelSystem {

struct LoopData {
    int firstBlockHardness;     // added to level-1 blocks' hit points
    int blockBaseHardness;      // exponent of deeper blocks' hit points
    int firstBlockLevelOffset;  // raises the block level of every type but type 0
    float ceilingDropSpeed;     // units per second before the per-floor speed-up
    int addHeightPerFloor;      // rows added to every floor
};

struct LoopDifficultyRate {
    DifficultyParameter firstBlockHardness;
    DifficultyParameter blockBaseHardness;
    DifficultyParameter firstBlockLevelOffset;
    DifficultyParameter ceilingDropSpeed;
    DifficultyParameter heightPerFloor;

    const DifficultyParameter& FirstBlockHardness() const { return firstBlockHardness; }
    const DifficultyParameter& BlockBaseHardness() const { return blockBaseHardness; }
    const DifficultyParameter& FirstBlockLevelOffset() const { return firstBlockLevelOffset; }
    const DifficultyParameter& CeilingDropSpeed() const { return ceilingDropSpeed; }
    const DifficultyParameter& AddHeightPerFloor() const { return heightPerFloor; }

    // The values of pass `loop` (0 for the first pass); integers truncate toward zero.
    LoopData GetLoopData(int loop) const;
};

void ReadFields(const engine::AssetReader& reader, LoopDifficultyRate& out);

}  // namespace Scripts::LevelSystem
