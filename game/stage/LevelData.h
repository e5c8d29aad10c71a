#pragma once
// One hand-tuned row of the level table, and the map rows (look, music, colours and
// special rates of a stage). Materials and clips are asset names.

#include <string>
#include <vector>

#include "engine/resources/AssetReader.h"

namespace Scripts::LevelSystem {

struct LevelData {
    int level = 0;           // the 0-based level at which this row applies exactly
    int floorsToGoal = 1;    // floors down to the goal
    int heightPerFloor = 0;  // rows per floor before the pass's addition
    float stageWidth = 0;    // columns before the map's offset
    int blockTypeCount = 1;  // selectable block types before the map's offset
    int randomSeed = 0;      // cell generator seed when the level is exactly this row's

    int Level() const { return level; }
    int FloorsToGoal() const { return floorsToGoal; }
    float HeightPerFloor() const { return static_cast<float>(heightPerFloor); }
    float StageWidth() const { return stageWidth; }
    int BlockTypeCount() const { return blockTypeCount; }
};

struct MapData {
    std::string mapName;                  // designer's label
    std::vector<int> initialBlockLevels;  // per block type: its block level on floor 0
    std::vector<int> spawnColorIndices;   // per block type: its colour column in the atlas
    float goldBlockRate = 0;              // gold blocks per row, in percent
    int ceilingDamage = 0;                // life points per touch of the ceiling
    int stageWidthOffset = 0;             // added to the width and to the block types
    bool useGravity = true;
    float fragileBlockRate = 0;
    float specialBlockRate = 0;
    float bedrockBlockRate = 0;
    float magmaBlockRate = 0;
    std::string blockMaterial;
    std::string groundBackgroundMaterial;
    std::string undergroundBackgroundMaterial;
    std::string wallMaterial;
    std::string ceilingMaterial;
    std::string bgmClip;
};

void ReadFields(const engine::AssetReader& reader, LevelData& out);
void ReadFields(const engine::AssetReader& reader, MapData& out);

}  // namespace Scripts::LevelSystem
