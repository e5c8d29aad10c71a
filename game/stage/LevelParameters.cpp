/*
 * Turns a level number into the values a stage is built from, then passes some of them to the
 * shared cell generator. ComputeLevelParameters looks the level up in the designer's table and
 * folds in the map's width offset and the pass's additions, summing in 64 bits before ClampToInt
 * so that large table values cannot overflow. ConfigureBiomeUtility takes the finished result and
 * must run before cells are asked for, as BiomeUtility holds one level's settings at a time.
 */
#include "game/stage/LevelParameters.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/blocks/BlockSettings.h"
#include "game/kit/SaturatingMath.h"
#include "game/stage/BiomeUtility.h"

namespace Scripts::LevelSystem {

namespace {

using BlockSystem::ClampToInt;
using BlockSystem::TruncateSaturated;

// The result is added to level-1 blocks' hit points, so level 0 works back from the wanted total:
// with blockHPs[0] at 1 it returns 2. Later levels take the pass's value less the few-types cut,
// which can leave a negative number.
int FirstBlockHardness(int level, int loopValue, int blockTypeCount,
                       const BlockSettings& blockSettings) {
    if (level <= 0) {
        // The very first level's level-1 blocks always take exactly three hits.
        const int firstEntry = blockSettings.blockHPs.empty() ? 0 : blockSettings.blockHPs[0];
        return ClampToInt(std::int64_t{kFirstLevelBlockHitPoints} - firstEntry);
    }
    return ClampToInt(std::int64_t{loopValue} - FewTypesHardnessCut(blockTypeCount));
}

int GoldEmitRate(float goldBlockRate, int width) {
    // A rate of 30 over 7 columns gives 4.28, cut to 4. Raising the width to 1 avoids a division
    // by zero, and the floor below means even a rate of 0 yields 1.
    const int perCell = TruncateSaturated(goldBlockRate / static_cast<float>(std::max(width, 1)));
    return std::max(perCell, 1);
}

}  // namespace

int FewTypesHardnessCut(int blockTypeCount) {
    // Three types give t = 0.5 and a cut of 3, two give t = 1 and a cut of 6, and fewer stay at 6
    // because t is capped at 1. From four types up, t is zero or negative and nothing is cut.
    const float t = static_cast<float>(blockTypeCount - std::int64_t{4}) * -0.5f;
    const float r = t >= 0 ? 6.0f * std::min(t, 1.0f) : 0.0f;
    return TruncateSaturated(std::max(r, 0.0f));
}

LevelParameters ComputeLevelParameters(int level, const LevelDesigner& designer,
                                       const BlockSettings& blockSettings,
                                       const BlockSystem::BlockFieldSceneValues& scene) {
    if (level < 0) {
        engine::Log::Warning("CurrentLevel " + std::to_string(level) +
                             " is negative; playing level 0");
        level = 0;
    }
    const LevelDataResult table = designer.GetLevelData(level);
    // The map row must not be null. The result keeps a pointer to it, not a copy, so the table has
    // to outlive the parameters.
    const MapData& map = *table.mapData;
    const LevelData& row = table.levelData;
    const int width =
        ClampToInt(std::int64_t{TruncateSaturated(row.stageWidth)} + map.stageWidthOffset);
    // A pass whose floors shrink without bound still keeps one block row per floor.
    const int layerRange =
        std::max(ClampToInt(std::int64_t{row.heightPerFloor} + table.addHeightPerFloor), 0);

    return {
        .level = level,
        .loop = table.loop,
        .loopLevel = table.loopLevel,
        .mapIndex = table.mapIndex,
        .map = &map,
        .levelData = row,
        .width = width,
        .columns = BlockSystem::ColumnRange::FromWidth(width),
        .floors = {layerRange, row.floorsToGoal, scene.emptyRangeUp, scene.emptyRangeDown},
        .maxSelectableBlocks = ClampToInt(std::int64_t{row.blockTypeCount} + map.stageWidthOffset),
        .firstBlockHardness =
            FirstBlockHardness(level, table.firstBlockHardness, row.blockTypeCount, blockSettings),
        .blockBaseHardness = table.blockBaseHardness,
        .firstBlockLevelOffset = table.firstBlockLevelOffset,
        .ceilingDropSpeed = table.ceilingDropSpeed,
        .ceilingDamage = level < kFirstDamagingCeilingLevel ? 0 : map.ceilingDamage,
        .addHeightPerFloor = table.addHeightPerFloor,
        .seed = row.randomSeed,
        .goldEmitRate = GoldEmitRate(map.goldBlockRate, width),
        .bonusGoldCount = kBonusGoldCount,
        .lifePoints = kPlayerLifePoints,
        .tutorialXOffset = width / 2,
    };
}

void ConfigureBiomeUtility(const LevelParameters& parameters) {
    BiomeUtility::Init(parameters.goldEmitRate, parameters.bonusGoldCount,
                       parameters.map->initialBlockLevels, parameters.map->spawnColorIndices,
                       parameters.firstBlockLevelOffset);
    BiomeUtility::SetSeed(parameters.seed);
    BiomeUtility::ResetTutorialSettings();
}

}  // namespace Scripts::LevelSystem
