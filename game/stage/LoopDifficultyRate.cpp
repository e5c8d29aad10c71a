/*
 * Works out how hard each pass through the level table is. Every difficulty value is a straight
 * line over the pass number with an upper cap, and GetLoopData evaluates all five for one pass,
 * keeping only the drop speed fractional.
 */
#include "game/stage/LoopDifficultyRate.h"

#include <algorithm>

#include "game/kit/SaturatingMath.h"

namespace Scripts::LevelSystem {

float DifficultyParameter::GetLoopValue(int loop) const {
    // With initial 2, increment 1.5 and max 6, pass 2 gives 5 and pass 3 gives 6.5, capped to 6.
    // There is no lower cap, so a negative increment keeps falling.
    return std::min(initial + increment * static_cast<float>(loop), max);
}

int DifficultyParameter::GetLoopInt(int loop) const {
    // The cap applies before truncation, so a max of 3.5 ends at 3.
    return BlockSystem::TruncateSaturated(GetLoopValue(loop));
}

LoopData LoopDifficultyRate::GetLoopData(int loop) const {
    return {
        .firstBlockHardness = firstBlockHardness.GetLoopInt(loop),
        .blockBaseHardness = blockBaseHardness.GetLoopInt(loop),
        .firstBlockLevelOffset = firstBlockLevelOffset.GetLoopInt(loop),
        .ceilingDropSpeed = ceilingDropSpeed.GetLoopValue(loop),
        .addHeightPerFloor = heightPerFloor.GetLoopInt(loop),
    };
}

void ReadFields(const engine::AssetReader& reader, DifficultyParameter& out) {
    reader.Field("initial", out.initial);
    reader.Field("increment", out.increment);
    reader.Field("max", out.max);
}

void ReadFields(const engine::AssetReader& reader, LoopDifficultyRate& out) {
    reader.Field("firstBlockHardness", out.firstBlockHardness);
    reader.Field("blockBaseHardness", out.blockBaseHardness);
    reader.Field("firstBlockLevelOffset", out.firstBlockLevelOffset);
    reader.Field("ceilingDropSpeed", out.ceilingDropSpeed);
    reader.Field("heightPerFloor", out.heightPerFloor);
}

}  // namespace Scripts::LevelSystem
