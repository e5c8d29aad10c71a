#pragma once
// The level table ("LevelDesigner"): hand-tuned level rows, map rows, the difficulty
// growth per pass, and global tuning for the cell generator, the ceiling and the gems.
// GetLevelData turns any level number into one level's rows and pass values.

#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/AssetReader.h"
#include "game/stage/LevelData.h"
#include "game/stage/LoopDifficultyRate.h"

namespace Scripts::LevelSystem {

struct LevelDataResult {
    const MapData* mapData;  // the table's own row; shared, not to be changed
    LevelData levelData;     // a fresh row blended for this level
    int firstBlockHardness;
    int blockBaseHardness;
    int firstBlockLevelOffset;
    float ceilingDropSpeed;
    int addHeightPerFloor;
    // Where the level lies in the table (not separate outputs of the table itself).
    int mapIndex;
    int loop;       // completed passes through the level rows
    int loopLevel;  // place within the pass
};

class LevelDesigner {
  public:
    static constexpr std::string_view ScriptablePath = "LevelDesigner";

    // The shipped table, loaded on first use; throws engine::AssetError when it is missing
    // or malformed.
    static const LevelDesigner& Instance();

    std::string importText;
    int baseMaxExp = 50;
    int addMaxExp = 60;
    float expRate = 1.585f;
    int goldBonusIndexHeight = 6;
    float goldRateOffsetRate = 1.5f;
    float ceilingAccelRate = 0.01f;
    std::string blockSettings;  // asset name; not read while the game runs
    Scripts::LevelSystem::LoopDifficultyRate loopDifficultyRate;
    std::vector<LevelData> levels;  // ascending by level, starting at level 0
    std::vector<MapData> maps;

    int BaseMaxExp() const { return baseMaxExp; }
    int AddMaxExp() const { return addMaxExp; }
    float ExpRate() const { return expRate; }
    int GoldBonusIndexHeight() const { return goldBonusIndexHeight; }
    float GoldRateOffsetRate() const { return goldRateOffsetRate; }
    float CeilingAccelRate() const { return ceilingAccelRate; }
    const Scripts::LevelSystem::LoopDifficultyRate& LoopDifficultyRate() const {
        return loopDifficultyRate;
    }
    const std::vector<LevelData>& Levels() const { return levels; }
    const std::vector<MapData>& Maps() const { return maps; }

    // Levels past the last row play the table again with the next pass's values. A
    // negative level plays as level 0. Needs at least one map and a level-0 row (the
    // asset check guarantees both).
    LevelDataResult GetLevelData(int level) const;

    // The number of levels in one pass: the highest row level plus 1.
    int LoopLength() const;
};

void ReadFields(const engine::AssetReader& reader, LevelDesigner& out);
// Checks what GetLevelData and the cell generator rely on, and the stage sizes of
// StageLimits.h; names the faulty field.
void ValidateAsset(const LevelDesigner& designer, const engine::AssetReader& root);

}  // namespace Scripts::LevelSystem
