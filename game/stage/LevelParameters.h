#pragma once
// Every value the level setup derives from a level number: the table's rows and pass
// values, the first levels' fixed adjustments, and the field's columns and floors. Pure,
// so the game scene, the stage tools and the tests share it.

#include "game/stage/BlockFieldScene.h"
#include "game/stage/FloorLayout.h"
#include "game/stage/LevelDesigner.h"

class BlockSettings;

namespace Scripts::LevelSystem {

struct LevelParameters {
    int level;      // the level played (a negative stored level plays as 0)
    int loop;       // pass through the level table
    int loopLevel;  // place within the pass
    int mapIndex;
    const MapData* map;   // the table's own row
    LevelData levelData;  // the blended row

    int width;
    BlockSystem::ColumnRange columns;  // -rangeL to rangeR
    BlockSystem::FloorLayout floors;   // layer range, goal floor, empty band
    int maxSelectableBlocks;

    int firstBlockHardness;  // after the first levels' adjustment
    int blockBaseHardness;
    int firstBlockLevelOffset;
    float ceilingDropSpeed;
    int ceilingDamage;  // 0 for the first three levels
    int addHeightPerFloor;

    int seed;
    int goldEmitRate;  // gold-block chance per cell, in percent
    int bonusGoldCount;
    int lifePoints;
    int tutorialXOffset;
};

inline constexpr int kBonusGoldCount = 3;
inline constexpr int kPlayerLifePoints = 3;
inline constexpr int kFirstDamagingCeilingLevel = 3;
inline constexpr int kFirstLevelBlockHitPoints = 3;

LevelParameters ComputeLevelParameters(
    int level, const LevelDesigner& designer, const BlockSettings& blockSettings,
    const BlockSystem::BlockFieldSceneValues& scene = BlockSystem::kBlockFieldScene);

// The rows with fewer than four block types are softer: 3 types lower the first-block
// hardness by 3, 2 or fewer by 6.
int FewTypesHardnessCut(int blockTypeCount);

// Setup step 7: hands the level's settings to the cell generator and clears any tutorial
// layout (the tutorial may load one afterwards).
void ConfigureBiomeUtility(const LevelParameters& parameters);

}  // namespace Scripts::LevelSystem
