#pragma once
// The hand-made stages of the first levels ("TutorialLayouts"): one layout each for
// levels 0, 1 and 2, as rows of biome indices, top row first, each row as wide as its
// level's stage. The tutorial hands them to the cell generator (BiomeUtility::SetTutorial)
// as layout text; layout row 0 is the first block row and layout column 0 the field's
// leftmost column. One shared asset for the whole run; the game never writes to it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/AssetReader.h"

namespace Scripts::LevelSystem {

using LayoutRows = std::vector<std::vector<int>>;

class TutorialLayouts {
  public:
    static constexpr std::string_view ScriptablePath = "TutorialLayouts";

    // The shipped asset, loaded on first use; throws engine::AssetError when it is
    // missing or malformed.
    static const TutorialLayouts& Instance();

    LayoutRows tutorialStrings;   // level 0: the two swipe lessons
    LayoutRows tutorialStrings2;  // level 1
    LayoutRows tutorialStrings3;  // level 2

    // The layout text the generator reads: cells joined by "\t", rows by "\n".
    static std::string LayoutText(const LayoutRows& rows);
};

void ReadFields(const engine::AssetReader& reader, TutorialLayouts& out);
// Every layout has rows, all of one width, of biome indices from -1 (no block) to the
// last atlas entry.
void ValidateAsset(const TutorialLayouts& layouts, const engine::AssetReader& root);

}  // namespace Scripts::LevelSystem
