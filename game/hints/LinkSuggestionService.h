#pragma once
// Searches the live block field for moves that would create a link. Two kinds, in this
// order of preference: put a block of the right kind between two blocks that would then
// link across it (looking right and up from every block); only when there is none at
// all, put a block of the same kind into the empty cell under a block. Candidates that
// stand alone are preferred, so taking one away breaks no link. Moves are ordered by the
// row they aim at, top first, then by how far the block travels.
//
// Reads the field's map (kept by reference: it must outlive the service) and changes
// nothing. The search runs whole in the frame that asks; its cost grows with the square
// of the number of blocks in the map, which the field keeps to a window of rows.

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/SmallBlocks.h"
#include "game/block_field/SpawnedBlockMap.h"
#include "game/hints/IMoveSuggestionService.h"

namespace Scripts::Puzzle::Analysis {

class LinkSuggestionService final : public IMoveSuggestionService {
  public:
    using GridPos = Scripts::BlockSystem::GridPos;
    using PuzzleBlock = Scripts::BlockSystem::PuzzleBlock;
    // Their nodes come from the engine's small blocks, and the service keeps them from
    // search to search: the field asks for a hint after every re-link.
    using BlockIndex = std::unordered_map<
        const PuzzleBlock*, GridPos, std::hash<const PuzzleBlock*>,
        std::equal_to<const PuzzleBlock*>,
        engine::SmallBlockAllocator<std::pair<const PuzzleBlock* const, GridPos>>>;
    using BlockSet = std::unordered_set<const PuzzleBlock*, std::hash<const PuzzleBlock*>,
                                        std::equal_to<const PuzzleBlock*>,
                                        engine::SmallBlockAllocator<const PuzzleBlock*>>;

    explicit LinkSuggestionService(const Scripts::BlockSystem::SpawnedBlockMap& grid)
        : _grid(grid) {}

    // Already completed when it returns. Throws OperationCanceledException (as the task's
    // failure) when cancellation is requested during the insertion scan.
    engine::Task<> BuildSuggestionsAsync(int maxCount, std::vector<MoveSuggestion>& answers,
                                         engine::CancellationToken cancellation) override;
    // The same search, answered directly into `answers` (emptied first).
    void BuildSuggestions(int maxCount, std::vector<MoveSuggestion>& answers,
                          const engine::CancellationToken& cancellation = {});
    // The same, in a list of its own.
    std::vector<MoveSuggestion> BuildSuggestions(
        int maxCount, const engine::CancellationToken& cancellation = {});

    // --- the rules of the search ---
    // Present, not held by the player and not broken.
    static bool IsUsable(const PuzzleBlock* b);
    // The field's link rule: both usable, biomes equal or both below 2.
    static bool CanLink(const PuzzleBlock* a, const PuzzleBlock* b);
    static bool CanEndpointsBeInserted(const PuzzleBlock* a, const PuzzleBlock* b);
    // The kind a block between two ends must have.
    static int ResolveBridgeBiome(int biomeA, int biomeB);
    static int Manhattan(GridPos a, GridPos b);
    // No neighbour cell of pos holds a block that links with b.
    bool IsIsolated(const PuzzleBlock* b, GridPos pos) const;
    // The usable block of exactly `biome`, not excluded, nearest to target; isolated ones
    // first. Ties: the higher row, then the first in map order. Nullptr when none.
    PuzzleBlock* FindBestCandidateOfBiome(int biome, const BlockIndex& index, GridPos target,
                                          const BlockSet& exclude) const;

  private:
    void AddInsertionMoves(const BlockIndex& index, const std::vector<GridPos>& scan,
                           const engine::CancellationToken& cancellation,
                           std::vector<MoveSuggestion>& out);
    void AddPlacementMoves(const BlockIndex& index, const std::vector<GridPos>& scan,
                           std::vector<MoveSuggestion>& out);
    PuzzleBlock* BestOfBiome(int biome, GridPos target, const BlockSet& exclude,
                             bool isolatedOnly) const;

    const Scripts::BlockSystem::SpawnedBlockMap& _grid;
    BlockIndex _index;
    std::vector<GridPos> _scan;
    BlockSet _tmpExclude;
};

}  // namespace Scripts::Puzzle::Analysis
