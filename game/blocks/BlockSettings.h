#pragma once
// The block field's settings asset ("BlockSettings"): hit points and gems by block level,
// break sounds, the block atlas size, the empty ground rows and the block colours. One
// shared asset for the whole run; the game never writes to it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/AssetReader.h"

class BlockSettings {
  public:
    static constexpr std::string_view ScriptablePath = "BlockSettings";

    // The shipped asset, loaded on first use; throws engine::AssetError when it is
    // missing or malformed.
    static const BlockSettings& Instance();

    std::vector<int> blockHPs;                 // entry L - 1 for block level L; 7 entries
    std::vector<int> blockExps;                // gems of a broken coloured block, entry Level - 1
    std::string blockTemplate;                 // template name; the field uses its own
    std::vector<std::string> blockBreakClips;  // by biome index; the last serves the rest
    int atlasCols = 8;    // must be BlockKind.h's kAtlasColumns; checked when loaded
    int atlasRows = 8;    // must be kAtlasRows
    int groundDepth = 2;  // rows under the surface that stay empty
    int emitCoinRate = 10;
    std::vector<engine::Color> blockColors;  // one per special kind, then one per colour

    const std::string& BlockTemplate() const { return blockTemplate; }
    const std::vector<std::string>& BlockBreakClips() const { return blockBreakClips; }
    int GroundDepth() const { return groundDepth; }
    int EmitCoinRate() const { return emitCoinRate; }

    // Break-particle colour of a biome: indices past the first row fold onto the colour
    // entries by column (with 8 columns, 9, 17 and 57 all give entry 9; 16 gives 8).
    engine::Color GetBlockColor(int biome) const;
};

void ReadFields(const engine::AssetReader& reader, BlockSettings& out);
// The lists must cover every block level and biome index the field can produce.
void ValidateAsset(const BlockSettings& settings, const engine::AssetReader& root);
