/*
 * Works out what a stage cell holds from its position, its floor and settings kept in static
 * members, which one level's setup must replace before the next level is generated. GetIndex first
 * sorts out the debug pattern and the empty cells at the top. It then takes either a hand-made
 * layout's value or a seeded hash, and the hash may yield gold or go on to BlockTypeIndex for a
 * colour and level. Since the hash keeps no running state, cells can be asked for in any order.
 */
#include "game/stage/BiomeUtility.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Math.h"
#include "game/blocks/BlockKind.h"
#include "game/blocks/BlockSettings.h"
#include "game/kit/SaturatingMath.h"
#include "game/stage/LevelDesigner.h"
#include "game/stage/TutorialLayoutText.h"

namespace Scripts::LevelSystem {

namespace {

// 32-bit signed arithmetic with wrap-around, done in unsigned to stay defined.
std::int32_t ShiftRightArithmetic(std::uint32_t value, int bits) {
    // The shift copies the sign bit, which changes the hash for values with the top bit set:
    // 0x80000000 shifted by 13 gives 0xFFFC0000, where an unsigned shift would give 0x00040000.
    return static_cast<std::int32_t>(value) >> bits;
}

std::uint32_t Wrap(std::int64_t value) {
    return static_cast<std::uint32_t>(value);
}

}  // namespace

void BiomeUtility::Init(int goldEmitRate, int bonusGoldCount,
                        const std::vector<int>& initialBlockLevels,
                        const std::vector<int>& blockColorIndices, int firstBlockLevelOffset) {
    _popGoldBlockRate = goldEmitRate;
    _bonusGoldCount = bonusGoldCount;
    _initialBlockLevels = initialBlockLevels;
    _blockColorIndices = blockColorIndices;
    _firstBlockLevelOffset = firstBlockLevelOffset;
    _groundDepth = BlockSettings::Instance().GroundDepth();
    const auto& designer = LevelDesigner::Instance();
    _goldBonusIndexHeight = designer.GoldBonusIndexHeight();
    _goldRateOffsetRate = designer.GoldRateOffsetRate();
}

void BiomeUtility::SetSeed(int seed) {
    _seed = seed;
}

void BiomeUtility::ResetTutorialSettings() {
    // SetTutorial appends, so without this clearing a new layout would land behind the previous
    // level's cells.
    _tutorialBlocks.clear();
    _tutorialWidth = 1;
    _tutorialXOffset = 0;
    _tutorialYOffset = 0;
}

void BiomeUtility::SetTutorial(std::string_view tutorials, int tutorialWidth, int tutorialXOffset,
                               int tutorialYOffset) {
    _tutorialWidth = tutorialWidth;
    _tutorialXOffset = tutorialXOffset;
    _tutorialYOffset = tutorialYOffset;
    if (tutorials.empty())
        return;
    AppendTutorialLayout(tutorials, _tutorialBlocks);
}

int BiomeUtility::RandomValue(int x, int y) {
    std::uint32_t h = (Wrap(x) * 73856093u) ^ (Wrap(y) * 19349663u) ^ Wrap(_seed);
    h ^= static_cast<std::uint32_t>(ShiftRightArithmetic(h, 13));
    h *= 0x5BD1E995u;
    h ^= static_cast<std::uint32_t>(ShiftRightArithmetic(h, 15));
    // Dropping the sign bit keeps the result non-negative, so the remainders taken from it are
    // valid indices.
    return static_cast<int>(h & 0x7FFFFFFFu);
}

bool BiomeUtility::TutorialValue(int x, int y, int& rand) {
    const auto row = static_cast<int>(Wrap(std::llabs(std::int64_t{y} - _tutorialYOffset)));
    const auto col = static_cast<int>(Wrap(std::int64_t{x} + _tutorialXOffset));
    const std::int64_t i = std::int64_t{col} + std::int64_t{row} * _tutorialWidth;
    if (i >= 0 && i < static_cast<std::int64_t>(_tutorialBlocks.size())) {
        rand = _tutorialBlocks[static_cast<std::size_t>(i)];
        return true;
    }
    // A miss hashes the shifted column and row, not x and y, so the offsets also affect the cells
    // outside the layout.
    rand = RandomValue(col, row);
    return false;
}

int BiomeUtility::GetIndexDebug(GridPos pos) {
    using BlockSystem::kAtlasColumns;
    const std::int64_t column = (std::int64_t{pos.x} + 100) % kAtlasColumns;
    const std::int64_t row = std::llabs(std::int64_t{pos.y}) % BlockSystem::kAtlasRows;
    return BlockSystem::BiomeOf(static_cast<int>(column), static_cast<int>(row));
}

int BiomeUtility::GetIndex(GridPos pos, int layer, int maxSelectableBlocks, int heightInLayer) {
    if (IsAtlasDebug)
        return GetIndexDebug(pos);
    // With a ground depth of 2, rows down to y = -2 stay empty and y = -3 is the first that can
    // hold a block.
    if (pos.y >= 0 || pos.y >= -std::int64_t{_groundDepth})
        return -1;
    const float goldScale = heightInLayer < _goldBonusIndexHeight ? _goldRateOffsetRate : 1.0f;
    int r = 0;
    int choices = maxSelectableBlocks;
    if (_tutorialBlocks.empty()) {
        r = RandomValue(pos.x, pos.y);
        // A rate of 10 scaled by 1.5 gives 15, so remainders 0 to 14 become gold. This test runs
        // only when no layout is loaded.
        if (goldScale * static_cast<float>(_popGoldBlockRate) > static_cast<float>(r % 100))
            return BlockSystem::kGoldBiome;
        choices = static_cast<int>(std::min<std::int64_t>(std::int64_t{layer} + maxSelectableBlocks,
                                                          BlockSystem::kAtlasColumns));
    } else if (TutorialValue(pos.x, pos.y, r)) {
        return r;
    }
    return BlockTypeIndex(layer, r, choices);
}

// Block type k = r mod choices; its block level grows with the floor.
int BiomeUtility::BlockTypeIndex(int layer, int r, int choices) {
    // The lower bound of 1 prevents a division by zero when there are no choices.
    const auto k = static_cast<std::size_t>(r % std::max(choices, 1));
    // Lists shorter than the types in play (refused when the table loads): no block.
    if (k >= _initialBlockLevels.size() || k >= _blockColorIndices.size())
        return -1;
    // For floor 2, an initial level of 1, type 0 and colour 2, the level is 2 and the row 3, so
    // the index is 2 + 8 * 3 = 26. Later types also get the offset.
    std::int64_t level = std::int64_t{layer} + _initialBlockLevels[k] - 1;
    if (k >= 1)
        level += _firstBlockLevelOffset;
    const auto row =
        static_cast<int>(engine::Clamp<std::int64_t>(level, 0, BlockSystem::kMaxBlockLevel - 1)) +
        1;
    return BlockSystem::ClampToInt(std::int64_t{_blockColorIndices[k]} +
                                   std::int64_t{BlockSystem::kAtlasColumns} * row);
}

}  // namespace Scripts::LevelSystem
