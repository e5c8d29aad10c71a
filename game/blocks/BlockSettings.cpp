/*
 * Loads the block settings by field name, checks them against the atlas constants and looks up
 * break colours. The checks tie the asset to BlockKind.h, whose index arithmetic uses compile-time
 * sizes and would not follow a different atlas in the asset.
 */
#include "game/blocks/BlockSettings.h"

#include <string>

#include "engine/resources/Resources.h"
#include "game/blocks/BlockKind.h"

namespace {

using Scripts::BlockSystem::kAtlasColumns;
using Scripts::BlockSystem::kAtlasRows;
using Scripts::BlockSystem::kMaxBlockLevel;

void RequireAtLeast(const engine::AssetReader& root, std::string_view field, std::size_t count,
                    std::size_t needed) {
    if (count < needed)
        root.Fail(field, "needs at least " + std::to_string(needed) + " entries, has " +
                             std::to_string(count));
}

}  // namespace

const BlockSettings& BlockSettings::Instance() {
    return engine::Resources::Load<BlockSettings>(ScriptablePath);
}

engine::Color BlockSettings::GetBlockColor(int biome) const {
    const int c = kAtlasColumns;
    int index = biome;
    // The first row and index 8 are used as they are. Beyond that the column picks from the second
    // run of eight: 63 gives 8 + 55 % 8 = 15, the last of the 16 entries ValidateAsset asks for.
    if (biome > c)
        index = c + (biome - c) % c;
    // Not a block, or a list the asset check would have refused: a neutral colour.
    if (index < 0 || index >= static_cast<int>(blockColors.size()))
        return engine::Color::White();
    return blockColors[static_cast<std::size_t>(index)];
}

void ReadFields(const engine::AssetReader& reader, BlockSettings& out) {
    reader.Field("blockHPs", out.blockHPs);
    reader.Field("blockExps", out.blockExps);
    reader.Field("blockTemplate", out.blockTemplate);
    reader.Field("blockBreakClips", out.blockBreakClips);
    reader.Field("atlasCols", out.atlasCols);
    reader.Field("atlasRows", out.atlasRows);
    reader.Field("groundDepth", out.groundDepth);
    reader.Field("emitCoinRate", out.emitCoinRate);
    reader.Field("blockColors", out.blockColors);
}

void ValidateAsset(const BlockSettings& settings, const engine::AssetReader& root) {
    // LevelOf and ColourOf divide by the constant, not by this field, so the two have to agree.
    if (settings.atlasCols != kAtlasColumns)
        root.Fail("atlasCols", "must be " + std::to_string(kAtlasColumns) +
                                   ": a biome index's block level is index / " +
                                   std::to_string(kAtlasColumns));
    if (settings.atlasRows != kAtlasRows)
        root.Fail("atlasRows", "must be " + std::to_string(kAtlasRows) +
                                   ": one special row and seven block levels");
    if (settings.groundDepth < 0)
        root.Fail("groundDepth", "must not be negative");
    // Level L reads entry L - 1, so levels 1 to 7 need seven entries in each of these two lists.
    RequireAtLeast(root, "blockHPs", settings.blockHPs.size(), kMaxBlockLevel);
    RequireAtLeast(root, "blockExps", settings.blockExps.size(), kMaxBlockLevel);
    // One clip is enough because the last one serves all further indices.
    RequireAtLeast(root, "blockBreakClips", settings.blockBreakClips.size(), 1);
    // Two runs of eight: entries 0 to 7 for the special kinds and 8 to 15 for the colours.
    RequireAtLeast(root, "blockColors", settings.blockColors.size(), 2 * kAtlasColumns);
}
