/*
 * Builds level tables field by field, without a file or its validation, so a test can set up just
 * the values it is about. Rows and maps go into Table, and the designer it returns can still be
 * edited.
 */
#pragma once
// Small level tables built in code for the stage tests.

#include <vector>

#include "game/stage/LevelDesigner.h"

namespace stage_test {

using namespace Scripts::LevelSystem;

inline LevelData Row(int level, int floors, int height, float width, int types, int seed) {
    LevelData row;
    row.level = level;
    row.floorsToGoal = floors;
    row.heightPerFloor = height;
    row.stageWidth = width;
    row.blockTypeCount = types;
    row.randomSeed = seed;
    return row;
}

// The colour indices map each type to itself and the block levels are 1 throughout, so neither
// disturbs a test that is about other fields.
inline MapData Map(const char* name, int ceilingDamage = 1, int widthOffset = 0,
                   float goldRate = 10) {
    MapData map;
    map.mapName = name;
    map.initialBlockLevels = {1, 1, 1, 1, 1, 1, 1, 1};
    map.spawnColorIndices = {0, 1, 2, 3, 4, 5, 6, 7};
    map.ceilingDamage = ceilingDamage;
    map.stageWidthOffset = widthOffset;
    map.goldBlockRate = goldRate;
    return map;
}

// With an increment of 0 the value stays at its start: Grow(10, 0, 10) is 10 on each pass.
inline DifficultyParameter Grow(float initial, float increment, float max) {
    return {initial, increment, max};
}

inline LevelDesigner Table(std::vector<LevelData> rows, std::vector<MapData> maps) {
    LevelDesigner designer;
    designer.levels = std::move(rows);
    designer.maps = std::move(maps);
    return designer;
}

}  // namespace stage_test
