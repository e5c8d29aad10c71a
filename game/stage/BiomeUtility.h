#pragma once
// The cell generator: what each cell of the stage holds (nothing, a gold block, or a
// coloured block of some colour and block level), as a pure function of the cell, its
// floor and the level's settings. The same level always gives the same stage, and a cell
// that leaves the spawning window and comes back gets the same content again.
//
// Process-wide settings: each level's setup calls Init, SetSeed and ResetTutorialSettings,
// and the tutorial may then load a hand-made layout with SetTutorial.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/blocks/GridPos.h"

namespace Scripts::LevelSystem {

using BlockSystem::GridPos;

// A tutorial layout piece that is not a decimal integer.
class TutorialLayoutError : public std::runtime_error {
  public:
    explicit TutorialLayoutError(const std::string& message) : std::runtime_error(message) {}
};

class BiomeUtility {
  public:
    static constexpr int kInitialSeed = 123456789;

    static inline bool IsAtlasDebug = false;

    // Stores the level's generator settings (the lists are copied) and takes the ground
    // depth and the gold-bonus tuning from the shipped BlockSettings and LevelDesigner.
    static void Init(int goldEmitRate, int bonusGoldCount,
                     const std::vector<int>& initialBlockLevels,
                     const std::vector<int>& blockColorIndices, int firstBlockLevelOffset);
    static void SetSeed(int seed);
    static void ResetTutorialSettings();
    // Appends a layout: rows split at "\n", cells at "\t", decimal biome indices, top row
    // first. Throws TutorialLayoutError at the first bad piece, keeping what came before.
    static void SetTutorial(std::string_view tutorials, int tutorialWidth, int tutorialXOffset,
                            int tutorialYOffset);

    // The biome index of a cell: -1 nothing, 7 gold, colour + 8 * block level, or a
    // tutorial layout's value. `layer` is the cell's floor, `heightInLayer` its row in it.
    static int GetIndex(GridPos pos, int layer, int maxSelectableBlocks, int heightInLayer);
    // The atlas test pattern: all 64 atlas entries tiled over the stage.
    static int GetIndexDebug(GridPos pos);
    // True with the layout's value inside the layout; otherwise false with the seeded hash
    // of the layout-shifted coordinates.
    static bool TutorialValue(int x, int y, int& rand);
    // The seeded hash of a cell, 0 to 2147483647.
    static int RandomValue(int x, int y);

    static int BonusGoldCount() { return _bonusGoldCount; }
    static const std::vector<int>& TutorialBlocks() { return _tutorialBlocks; }

  private:
    static int BlockTypeIndex(int layer, int r, int choices);

    static inline int _seed = kInitialSeed;
    static inline int _popGoldBlockRate = 1;
    static inline std::vector<int> _initialBlockLevels;
    static inline std::vector<int> _blockColorIndices;
    static inline int _firstBlockLevelOffset = 0;
    static inline int _bonusGoldCount = 0;
    static inline std::vector<int> _tutorialBlocks;
    static inline int _tutorialWidth = 0;
    static inline int _tutorialXOffset = 0;
    static inline int _tutorialYOffset = 0;
    // Tuning read from the settings assets at Init; the assets' defaults before that.
    static inline int _groundDepth = 2;
    static inline int _goldBonusIndexHeight = 6;
    static inline float _goldRateOffsetRate = 1.5f;
};

}  // namespace Scripts::LevelSystem
