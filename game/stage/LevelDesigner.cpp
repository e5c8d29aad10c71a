/*
 * Turns a level number into playable values by blending neighbouring rows of the level table.
 * GetLevelData splits the number into a completed pass count and a place within the pass, finds
 * the row at or before that place, and interpolates towards the next one. The map is chosen
 * separately, by cycling through the map rows, and the pass count selects the difficulty values.
 * The table itself is only read.
 */
#include "game/stage/LevelDesigner.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Math.h"
#include "engine/resources/Resources.h"
#include "game/kit/SaturatingMath.h"

namespace Scripts::LevelSystem {

namespace {

using BlockSystem::ClampToInt;
using BlockSystem::TruncateSaturated;

// The row with the greatest level not above `loopLevel`, the first of equals.
std::size_t AnchorRow(const std::vector<LevelData>& levels, int loopLevel) {
    std::size_t anchor = 0;
    bool found = false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int rowLevel = levels[i].level;
        // The strict comparison keeps the first of equal rows. With rows at levels 0, 5 and 10,
        // place 7 picks the row at 5.
        if (rowLevel <= loopLevel && (!found || rowLevel > levels[anchor].level)) {
            anchor = i;
            found = true;
        }
    }
    return anchor;
}

int BlendInt(int a, int b, float t) {
    const float fa = static_cast<float>(a);
    // The difference is taken in float, so far-apart ints cannot overflow. Halfway from 3 to 6 is
    // 4.5, which becomes 4.
    return TruncateSaturated(fa + (static_cast<float>(b) - fa) * t);
}

LevelData BlendRows(const LevelData& a, const LevelData& b, float t, int seed) {
    LevelData row;
    row.level = BlendInt(a.level, b.level, t);
    row.stageWidth = a.stageWidth + (b.stageWidth - a.stageWidth) * t;
    row.blockTypeCount = BlendInt(a.blockTypeCount, b.blockTypeCount, t);
    row.floorsToGoal = BlendInt(a.floorsToGoal, b.floorsToGoal, t);
    row.heightPerFloor = BlendInt(a.heightPerFloor, b.heightPerFloor, t);
    row.randomSeed = seed;
    return row;
}

}  // namespace

const LevelDesigner& LevelDesigner::Instance() {
    return engine::Resources::Load<LevelDesigner>(ScriptablePath);
}

int LevelDesigner::LoopLength() const {
    // Starting at 1 keeps the divisor in GetLevelData above zero, and 64 bits let the + 1 pass
    // INT_MAX before clamping.
    std::int64_t length = 1;
    for (const auto& row : levels)
        length = std::max(length, std::int64_t{row.level} + 1);
    return ClampToInt(length);
}

LevelDataResult LevelDesigner::GetLevelData(int level) const {
    if (levels.empty() || maps.empty())
        throw std::logic_error("LevelDesigner: the level table needs level rows and map rows");
    // Must come before the remainders, since a negative level would give a negative map index.
    level = std::max(level, 0);
    // Uses the full level, not the place in the pass, so maps and rows drift apart: with 3 maps
    // and 11 levels a pass, level 11 replays row level 0 on map 2.
    const int mapIndex = level % static_cast<int>(maps.size());
    const int loopLength = LoopLength();
    const int loopLevel = level % loopLength;
    const int loop = level / loopLength;

    const std::size_t anchor = AnchorRow(levels, loopLevel);
    // The last row has no successor and pairs with itself, which keeps the index in range.
    const std::size_t next = anchor + 1 < levels.size() ? anchor + 1 : anchor;
    const LevelData& a = levels[anchor];
    const LevelData& b = levels[next];
    const float t = engine::InverseLerp(static_cast<float>(a.level), static_cast<float>(b.level),
                                        static_cast<float>(loopLevel));
    // Place 4 between rows at 0 and 10 gives t = 0.4 and seed 4; a place exactly on a row keeps
    // that row's tuned seed. Later passes repeat these seeds.
    const int seed = t > 0 ? loopLevel : a.randomSeed;
    const LoopData pass = loopDifficultyRate.GetLoopData(loop);

    // mapData points into maps, so the result must not outlive the table or a change to that
    // vector. addHeightPerFloor is handed over separately and is not yet in
    // levelData.heightPerFloor.
    return {
        .mapData = &maps[static_cast<std::size_t>(mapIndex)],
        .levelData = BlendRows(a, b, t, seed),
        .firstBlockHardness = pass.firstBlockHardness,
        .blockBaseHardness = pass.blockBaseHardness,
        .firstBlockLevelOffset = pass.firstBlockLevelOffset,
        .ceilingDropSpeed = pass.ceilingDropSpeed,
        .addHeightPerFloor = pass.addHeightPerFloor,
        .mapIndex = mapIndex,
        .loop = loop,
        .loopLevel = loopLevel,
    };
}

void ReadFields(const engine::AssetReader& reader, LevelDesigner& out) {
    // The one key read as optional.
    reader.OptionalField("importText", out.importText);
    reader.Field("baseMaxExp", out.baseMaxExp);
    reader.Field("addMaxExp", out.addMaxExp);
    reader.Field("expRate", out.expRate);
    reader.Field("goldBonusIndexHeight", out.goldBonusIndexHeight);
    reader.Field("goldRateOffsetRate", out.goldRateOffsetRate);
    reader.Field("ceilingAccelRate", out.ceilingAccelRate);
    reader.Field("blockSettings", out.blockSettings);
    reader.Field("loopDifficultyRate", out.loopDifficultyRate);
    reader.Field("levels", out.levels);
    reader.Field("maps", out.maps);
}

}  // namespace Scripts::LevelSystem
