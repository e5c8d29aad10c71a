/*
 * Checks the block settings from three sides: how a biome index finds its colour, which broken
 * asset files are refused and with what message, and whether the shipped asset keeps its colours
 * apart. The lookup tests fill the settings in memory. The refusal test edits one valid JSON text,
 * writes it to a temporary file and reads it back. The last two tests load the shipped asset and
 * compare its colours in pairs.
 */
#include "game/blocks/BlockSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Resources.h"
#include "game/blocks/BlockKind.h"
#include "tests/engine/resources/TempAssets.h"
#include "tests/game/blocks/ColourVision.h"

namespace {

// Each entry's red channel holds its own index, so the colour returned by a lookup tells which
// entry was read.
BlockSettings NumberedColours() {
    BlockSettings settings;
    for (int i = 0; i < 16; ++i)
        settings.blockColors.emplace_back(static_cast<float>(i), 0.0f, 0.0f, 1.0f);
    return settings;
}

TEST(BlockSettings, BlockColoursFoldOntoTheColourRowByColumn) {
    const BlockSettings settings = NumberedColours();
    // Indices below 16 read their own entry. From 16 on the column decides, at 8 + biome % 8: 57 %
    // 8 is 1, giving entry 9, and 63 % 8 is 7, giving entry 15.
    const int cases[][2] = {{3, 3}, {8, 8}, {9, 9}, {16, 8}, {17, 9}, {57, 9}, {63, 15}};
    for (const auto& [biome, entry] : cases)
        EXPECT_EQ(settings.GetBlockColor(biome).r, static_cast<float>(entry)) << biome;
    // No block, or a list too short: a neutral colour, never a read past the list.
    EXPECT_EQ(settings.GetBlockColor(-1), engine::Color::White());
    BlockSettings shortList;
    shortList.blockColors.resize(4);
    // Biome 9 needs entry 9, which a list of four does not have.
    EXPECT_EQ(shortList.GetBlockColor(9), engine::Color::White());
}

// The accepted baseline for the test below. The cases find their place in it by exact text, spaces
// and line breaks included, so a change of layout here has to be repeated there.
constexpr const char* kValidSettings = R"({
    "blockHPs": [3, 3, 4, 5, 6, 7, 8], "blockExps": [1, 2, 3, 4, 5, 7, 9],
    "blockTemplate": "PuzzleBlock", "blockBreakClips": ["se_break"],
    "atlasCols": 8, "atlasRows": 8, "groundDepth": 2, "emitCoinRate": 10,
    "blockColors": [[0,0,0,1],[0,0,0,1],[0,0,0,1],[0,0,0,1],[0,0,0,1],[0,0,0,1],[0,0,0,1],
                    [0,0,0,1],[0,0,0,1],[0,0,0,1],[0,0,0,1],[0,0,0,1],[0,0,0,1],[0,0,0,1],
                    [0,0,0,1],[0,0,0,1]]
})";

TEST(BlockSettings, AssetCheckNamesTheShortOrWrongField) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"[3, 3, 4, 5, 6, 7, 8]", "[3, 3, 4]", "blockHPs: needs at least 7 entries, has 3"},
        {"[1, 2, 3, 4, 5, 7, 9]", "[1]", "blockExps: needs at least 7 entries, has 1"},
        {R"(["se_break"])", "[]", "blockBreakClips: needs at least 1 entries, has 0"},
        {R"("atlasCols": 8)", R"("atlasCols": 4)",
         "atlasCols: must be 8: a biome index's block level is index / 8"},
        {R"("groundDepth": 2)", R"("groundDepth": -1)", "groundDepth: must not be negative"},
        {"[0,0,0,1]]", "[0,0,0]]", "blockColors[15]: expected a colour [r, g, b, a]"},
        {R"(,[0,0,0,1]]
})",
         "]\n}", "blockColors: needs at least 16 entries, has 15"},
    };
    TempAssets assets;
    for (const auto& c : cases) {
        std::string json = kValidSettings;
        // This replaces the first match. "[0,0,0,1]]" can match just the last colour, since no
        // other is followed by a second bracket. The assert stops a case whose text is no longer
        // found, which would otherwise have nothing to replace.
        const auto at = json.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        json.replace(at, std::string(c.from).size(), c.to);
        const auto file = assets.Write("BlockSettings", json);
        try {
            engine::ReadAssetFile<BlockSettings>(file);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const engine::AssetError& error) {
            // The whole message is compared, with the file's path in front, so the wording is part
            // of what is tested.
            EXPECT_EQ(std::string(error.what()), file.string() + ": " + c.message);
        }
    }
    // The unedited text must load, which shows that the refusals above come from the edits.
    EXPECT_NO_THROW(engine::ReadAssetFile<BlockSettings>(assets.Write("ok", kValidSettings)));
}

TEST(BlockSettings, ShippedAssetCoversEveryBlockLevelAndColour) {
    engine::Resources::ClearCache();
    const auto& settings = BlockSettings::Instance();
    EXPECT_EQ(settings.atlasCols, Scripts::BlockSystem::kAtlasColumns);
    ASSERT_EQ(settings.blockColors.size(), 16u);
    // Colours stay tellable apart without hue: the eight block colours differ in
    // lightness pairwise by a visible step, or their hue differs strongly.
    auto luminance = [](engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // Entries 8 to 15 are the ones the block columns use. Starting b after a compares each pair
    // once and no colour with itself.
    for (int a = 8; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b) {
            const auto ca = settings.blockColors[static_cast<std::size_t>(a)];
            const auto cb = settings.blockColors[static_cast<std::size_t>(b)];
            const float lightGap = std::abs(luminance(ca) - luminance(cb));
            const float colourGap =
                std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
            // Either gap is enough. Greys of 0.50 and 0.52 would fail, with a light gap of 0.02
            // and a colour gap of 0.06; pure red and pure green pass on both.
            EXPECT_TRUE(lightGap > 0.05f || colourGap > 0.6f) << "entries " << a << ", " << b;
        }
}

TEST(BlockSettings, ShippedColoursStayApartForColourBlindPlayers) {
    engine::Resources::ClearCache();
    const auto& colours = BlockSettings::Instance().blockColors;
    // Stops the test on a list of the wrong length, as an empty one would pass the loops without a
    // single comparison.
    ASSERT_EQ(colours.size(), 16u);
    // Every special kind and every colour column, the two line blocks and the gold block
    // included, must read as its own colour.
    for (std::size_t a = 0; a < colours.size(); ++a)
        for (std::size_t b = a + 1; b < colours.size(); ++b)
            EXPECT_GE(colour_vision::WorstDistance(colours[a], colours[b]), 10.0)
                << "entries " << a << ", " << b;
}

}  // namespace
