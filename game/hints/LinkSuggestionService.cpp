/*
 * Turns the live field into a short, ordered list of drag moves, all within one call.
 * BuildSuggestions first copies the map into a block-to-cell index and a sorted list of cells,
 * then lets the insertion pass fill the answers, and the placement pass only if that found
 * nothing. Both passes pick the block to move through FindBestCandidateOfBiome. The index, the
 * cell list and the exclusion set are members refilled by each search, so one service can run only
 * one search at a time.
 */
#include "game/hints/LinkSuggestionService.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "game/block_field/PuzzleBlock.h"

namespace Scripts::Puzzle::Analysis {

namespace {

using Scripts::BlockSystem::GridPos;
using Scripts::BlockSystem::PuzzleBlock;

// Two directions are enough: the pair (0,0) and (2,0) is found from its left end, and looking left
// as well would report it twice.
constexpr GridPos kInsertDirections[] = {{1, 0}, {0, 1}};
constexpr GridPos kNeighbours[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

GridPos Plus(GridPos a, GridPos b) {
    return {a.x + b.x, a.y + b.y};
}

}  // namespace

// Accepts null, so the result of a map lookup can be passed in directly, empty cell or not.
bool LinkSuggestionService::IsUsable(const PuzzleBlock* b) {
    return b && !b->IsPickup && !b->IsBreak();
}

bool LinkSuggestionService::CanLink(const PuzzleBlock* a, const PuzzleBlock* b) {
    return IsUsable(a) && IsUsable(b) && BlockSystem::Links(a->Biome(), b->Biome());
}

// Judges the two ends as if they were adjacent; the block between them plays no part here.
bool LinkSuggestionService::CanEndpointsBeInserted(const PuzzleBlock* a, const PuzzleBlock* b) {
    return IsUsable(a) && IsUsable(b) && BlockSystem::Links(a->Biome(), b->Biome());
}

// The ends passed in already link, so apart from two unlike line kinds their biomes are equal and
// either one would do: 3 and 3 give 3. The unlike pair gives 1 whichever end comes first.
int LinkSuggestionService::ResolveBridgeBiome(int biomeA, int biomeB) {
    // Two different line kinds are bridged by the second one.
    using namespace BlockSystem;
    if (biomeA != biomeB && KindOf(biomeA) == BlockKind::Line && KindOf(biomeB) == BlockKind::Line)
        return 1;
    return biomeA;
}

int LinkSuggestionService::Manhattan(GridPos a, GridPos b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// pos must be the cell b stands in now, since the neighbours are looked up around it. Empty cells
// count as no link.
bool LinkSuggestionService::IsIsolated(const PuzzleBlock* b, GridPos pos) const {
    for (GridPos d : kNeighbours)
        if (CanLink(b, _grid.Find(Plus(pos, d))))
            return false;
    return true;
}

// Standing alone outranks distance: an isolated block 9 cells away is chosen over a linked one 2
// cells away. The second pass over the map runs only when the first finds nobody.
PuzzleBlock* LinkSuggestionService::FindBestCandidateOfBiome(int biome, const BlockIndex& /*index*/,
                                                             GridPos target,
                                                             const BlockSet& exclude) const {
    if (PuzzleBlock* isolated = BestOfBiome(biome, target, exclude, true))
        return isolated;
    return BestOfBiome(biome, target, exclude, false);
}

PuzzleBlock* LinkSuggestionService::BestOfBiome(int biome, GridPos target, const BlockSet& exclude,
                                                bool isolatedOnly) const {
    PuzzleBlock* best = nullptr;
    // Starting at the maximum lets the first match win on distance, so bestRow is not compared
    // before it holds a real row.
    int bestDistance = std::numeric_limits<int>::max();
    int bestRow = 0;
    for (const auto& [pos, block] : _grid) {
        if (!IsUsable(block) || block->Biome() != biome || exclude.contains(block))
            continue;
        if (isolatedOnly && !IsIsolated(block, pos))
            continue;
        const int distance = Manhattan(pos, target);
        // For target (3,5), blocks at (3,2) and (3,8) are both 3 away and the one in row 8 wins.
        // With equal rows too, the earlier one in map order stays.
        if (distance < bestDistance || (distance == bestDistance && pos.y > bestRow)) {
            best = block;
            bestDistance = distance;
            bestRow = pos.y;
        }
    }
    return best;
}

engine::Task<> LinkSuggestionService::BuildSuggestionsAsync(
    int maxCount, std::vector<MoveSuggestion>& answers, engine::CancellationToken cancellation) {
    BuildSuggestions(maxCount, answers, cancellation);
    co_return;
}

std::vector<MoveSuggestion> LinkSuggestionService::BuildSuggestions(
    int maxCount, const engine::CancellationToken& cancellation) {
    std::vector<MoveSuggestion> answers;
    BuildSuggestions(maxCount, answers, cancellation);
    return answers;
}

void LinkSuggestionService::BuildSuggestions(int maxCount, std::vector<MoveSuggestion>& out,
                                             const engine::CancellationToken& cancellation) {
    // Room for as many blocks as the field holds without growing, taken at the first
    // search: later ones, with more blocks in the window, find it there.
    const std::size_t room = std::max(_grid.Count(), _grid.Capacity());
    BlockIndex& index = _index;
    index.clear();
    index.reserve(room);
    std::vector<GridPos>& scan = _scan;
    scan.clear();
    scan.reserve(room);
    // The index gives the way back from a block to its cell, which the passes need because
    // candidates are returned as bare pointers.
    for (const auto& [pos, block] : _grid) {
        index.try_emplace(block, pos);
        scan.push_back(pos);
    }
    // Cells are unique, so the order is total: std::sort gives what a stable sort would.
    std::sort(scan.begin(), scan.end(),
              [](GridPos a, GridPos b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });

    out.clear();
    out.reserve(32);  // one block for the answers of a usual field
    AddInsertionMoves(index, scan, cancellation, out);
    if (out.empty())
        AddPlacementMoves(index, scan, out);

    // at() finds its key here: ToBlock is always a block the passes looked up in the same map the
    // index was filled from.
    auto rowOf = [&index](const MoveSuggestion& s) { return index.at(s.ToBlock).y; };
    // Row comes before distance: a move at row 7 with score 6 precedes one at row 4 with score 1.
    // Within a row the smaller score, the shorter trip, goes first.
    auto before = [&rowOf](const MoveSuggestion& a, const MoveSuggestion& b) {
        const int rowA = rowOf(a), rowB = rowOf(b);
        return rowA != rowB ? rowA > rowB : a.Score < b.Score;
    };
    // A stable insertion sort: the answers are few, and std::stable_sort would take a
    // buffer from the heap on every search.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
    // At least one answer is kept, even for a maxCount of 0 or less.
    const auto keep = static_cast<std::size_t>(std::max(1, maxCount));
    if (out.size() > keep)
        out.resize(keep);
}

void LinkSuggestionService::AddInsertionMoves(const BlockIndex& index,
                                              const std::vector<GridPos>& scan,
                                              const engine::CancellationToken& cancellation,
                                              std::vector<MoveSuggestion>& out) {
    for (GridPos pos : scan) {
        PuzzleBlock* a = _grid.Find(pos);
        if (!IsUsable(a))
            continue;
        for (GridPos d : kInsertDirections) {
            // Tested for each direction of each usable block. When this throws, out may already
            // hold the moves found so far, unsorted.
            if (cancellation.IsCancellationRequested())
                throw engine::OperationCanceledException();
            const GridPos middle = Plus(pos, d);
            PuzzleBlock* m = _grid.Find(middle);
            PuzzleBlock* b = _grid.Find(Plus(middle, d));
            // From a at (2,5) looking right, the middle is (3,5) and b is at (4,5). The middle
            // only has to be present; the usable test applies to the ends.
            if (!m || !b || !CanEndpointsBeInserted(a, b))
                continue;
            const int bridge = ResolveBridgeBiome(a->Biome(), b->Biome());
            // The middle already has the wanted biome, so swapping in another of the same would
            // change nothing.
            if (m->Biome() == bridge)
                continue;
            _tmpExclude.clear();
            // The ends lie one cell from the middle and often have the bridge biome themselves;
            // left in, they would be picked as the nearest candidates.
            _tmpExclude.insert({a, b, m});
            PuzzleBlock* c = FindBestCandidateOfBiome(bridge, index, middle, _tmpExclude);
            if (!c)
                continue;
            // The score is the distance travelled, and m, whose place is taken, becomes the
            // ToBlock that the sort reads its row from.
            out.push_back({c, m, middle, SuggestionReason::InsertBetweenSameColor, a, b,
                           Manhattan(index.at(c), middle)});
        }
    }
}

void LinkSuggestionService::AddPlacementMoves(const BlockIndex& index,
                                              const std::vector<GridPos>& scan,
                                              std::vector<MoveSuggestion>& out) {
    for (GridPos pos : scan) {
        PuzzleBlock* a = _grid.Find(pos);
        if (!IsUsable(a))
            continue;
        // Rows grow upwards, so under a block at (2,6) lies (2,5). An occupied cell there rules
        // the block out.
        const GridPos below{pos.x, pos.y - 1};
        if (_grid.Contains(below))
            continue;
        _tmpExclude.clear();
        // Without this a would be its own best candidate, being of the right biome and one cell
        // away.
        _tmpExclude.insert(a);
        PuzzleBlock* c = FindBestCandidateOfBiome(a->Biome(), index, below, _tmpExclude);
        if (!c)
            continue;
        // The target cell is empty, so a itself stands in as ToBlock, and the sort uses its row,
        // one above the target. There is no second end, hence the null.
        out.push_back({c, a, below, SuggestionReason::PlaceUnderNeighbor, a, nullptr,
                       Manhattan(index.at(c), below)});
    }
}

}  // namespace Scripts::Puzzle::Analysis
