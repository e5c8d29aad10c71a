#include "game/blocks/BlockSettings.h"

#include <string>

#include "engine/resources/Resources.h"

namespace {

constexpr int kBlockLevels = 7;   // biome rows 1 to 7
constexpr int kAtlasColumns = 8;  // the biome index's row is always index / 8
constexpr int kAtlasRows = 8;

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
    const int c = atlasCols;
    int index = biome;
    if (biome > c && c > 0)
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
    if (settings.atlasCols != kAtlasColumns)
        root.Fail("atlasCols", "must be 8: a biome index's block level is index / 8");
    if (settings.atlasRows != kAtlasRows)
        root.Fail("atlasRows", "must be 8: one special row and seven block levels");
    if (settings.groundDepth < 0)
        root.Fail("groundDepth", "must not be negative");
    RequireAtLeast(root, "blockHPs", settings.blockHPs.size(), kBlockLevels);
    RequireAtLeast(root, "blockExps", settings.blockExps.size(), kBlockLevels);
    RequireAtLeast(root, "blockBreakClips", settings.blockBreakClips.size(), 1);
    RequireAtLeast(root, "blockColors", settings.blockColors.size(), 2 * kAtlasColumns);
}
