/*
 * Fills level rows and map rows from an asset reader, under keys spelled like the members. Values
 * are stored as read; ValidateAsset checks ranges and list lengths across the whole table, so a
 * new limit belongs there.
 */
#include "game/stage/LevelData.h"

namespace Scripts::LevelSystem {

void ReadFields(const engine::AssetReader& reader, LevelData& out) {
    reader.Field("level", out.level);
    reader.Field("floorsToGoal", out.floorsToGoal);
    reader.Field("heightPerFloor", out.heightPerFloor);
    reader.Field("stageWidth", out.stageWidth);
    reader.Field("blockTypeCount", out.blockTypeCount);
    reader.Field("randomSeed", out.randomSeed);
}

void ReadFields(const engine::AssetReader& reader, MapData& out) {
    reader.Field("mapName", out.mapName);
    reader.Field("initialBlockLevels", out.initialBlockLevels);
    // Indexed by block type like initialBlockLevels, so adding a type means extending both lists.
    reader.Field("spawnColorIndices", out.spawnColorIndices);
    reader.Field("goldBlockRate", out.goldBlockRate);
    reader.Field("ceilingDamage", out.ceilingDamage);
    // Shifts columns and block types alike: a row 5 wide accepts an offset of -4, which leaves one
    // column, but not -5.
    reader.Field("stageWidthOffset", out.stageWidthOffset);
    reader.Field("useGravity", out.useGravity);
    reader.Field("fragileBlockRate", out.fragileBlockRate);
    reader.Field("specialBlockRate", out.specialBlockRate);
    reader.Field("bedrockBlockRate", out.bedrockBlockRate);
    reader.Field("magmaBlockRate", out.magmaBlockRate);
    reader.Field("blockMaterial", out.blockMaterial);
    reader.Field("groundBackgroundMaterial", out.groundBackgroundMaterial);
    reader.Field("undergroundBackgroundMaterial", out.undergroundBackgroundMaterial);
    reader.Field("wallMaterial", out.wallMaterial);
    reader.Field("ceilingMaterial", out.ceilingMaterial);
    reader.Field("bgmClip", out.bgmClip);
}

}  // namespace Scripts::LevelSystem
