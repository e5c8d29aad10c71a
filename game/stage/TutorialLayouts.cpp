/*
 * Loads, checks and serialises the hand-made tutorial stages. ReadFields fills the three layouts
 * from the asset, ValidateAsset holds each to the same shape and index range, and LayoutText turns
 * one into tab and newline separated text.
 */
#include "game/stage/TutorialLayouts.h"

#include "engine/resources/Resources.h"
#include "game/blocks/BlockKind.h"

namespace Scripts::LevelSystem {

namespace {

// The checks build on one another and count on Fail not returning: rows.front() needs a row, and
// the cell loop indexes up to row 0's width, so each row's length is compared first. Errors name
// the exact place, such as "tutorialStrings[2][5]".
void CheckLayout(const LayoutRows& rows, std::string_view field, const engine::AssetReader& root) {
    if (rows.empty())
        root.Fail(field, "needs at least one row");
    const std::size_t width = rows.front().size();
    if (width == 0)
        root.Fail(std::string(field) + "[0]", "needs at least one cell");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = std::string(field) + "[" + std::to_string(r) + "]";
        if (rows[r].size() != width)
            root.Fail(row, "has " + std::to_string(rows[r].size()) + " cells; row 0 has " +
                               std::to_string(width));
        for (std::size_t c = 0; c < width; ++c) {
            const int biome = rows[r][c];
            if (biome < BlockSystem::kNoBlock || biome >= BlockSystem::kAtlasCells)
                root.Fail(row + "[" + std::to_string(c) + "]",
                          "biome " + std::to_string(biome) + " is outside -1 to " +
                              std::to_string(BlockSystem::kAtlasCells - 1));
        }
    }
}

}  // namespace

const TutorialLayouts& TutorialLayouts::Instance() {
    return engine::Resources::Load<TutorialLayouts>(ScriptablePath);
}

// Separators go only between items, so {{1, 2}, {-1, 3}} becomes "1\t2\n-1\t3" with no line break
// at the end. AppendTutorialLayout would read such a break as an empty cell and throw.
std::string TutorialLayouts::LayoutText(const LayoutRows& rows) {
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            text += '\n';
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0)
                text += '\t';
            text += std::to_string(rows[r][c]);
        }
    }
    return text;
}

void ReadFields(const engine::AssetReader& reader, TutorialLayouts& out) {
    reader.Field("tutorialStrings", out.tutorialStrings);
    reader.Field("tutorialStrings2", out.tutorialStrings2);
    reader.Field("tutorialStrings3", out.tutorialStrings3);
}

// The fields must be read before this runs, as a layout left empty fails the first check.
void ValidateAsset(const TutorialLayouts& layouts, const engine::AssetReader& root) {
    CheckLayout(layouts.tutorialStrings, "tutorialStrings", root);
    CheckLayout(layouts.tutorialStrings2, "tutorialStrings2", root);
    CheckLayout(layouts.tutorialStrings3, "tutorialStrings3", root);
}

}  // namespace Scripts::LevelSystem
