#pragma once
// The bot's look-ahead, without a scene: a copy of the blocks around the ball (kind, hit
// points, whether each may be dragged or traded with), a forecast of what the ball's next
// strikes will break, and the search for the one drag that makes those strikes go
// furthest.
//
// The forecast follows the ball strike by strike: it comes down on the top intact block
// of the column it is over and strikes that block's body (a coloured or gold block's
// whole linked body, a line's row, any other block alone); a body whose weakest block is
// down breaks, and the ball falls through the hole onto the next. A ball that bounces
// drifts sideways about two thirds of a cell per bounce, the way it was going, and turns
// back at the field's sides and at a block standing beside it; so the strikes of a long
// wait spread over the bodies along its way. The forecast counts the rows gained within
// a number of strikes (the body it stands on when they run out counts for a share of the
// rows it would open), the blocks broken and the gems they give. It ignores blocks
// falling into holes; the bot looks again before each move.
//
// A drag walks the held block to its target one cell at a time, along the row first or
// the column first; every cell on the way holds an intact block that may be traded
// with, and each of those shifts one cell back toward where the held block came from.
//
// The search tries thousands of drags a look, so it works on one copy of the board that
// each try changes and puts back, in room kept between looks (`PlanWorkspace`).

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "game/blocks/BlockKind.h"
#include "game/blocks/GridPos.h"

namespace app {

using Scripts::BlockSystem::GridPos;

struct PlanCell {
    int kind = Scripts::BlockSystem::kNoBlock;
    int hp = 0;
    bool movable = false;     // may be picked up and dragged
    bool switchable = false;  // a dragged block may trade places with it

    bool Empty() const { return kind == Scripts::BlockSystem::kNoBlock; }
    bool operator==(const PlanCell&) const = default;
};

// The cells from (minX, minY) to (maxX, maxY); every cell outside is empty.
class PlanBoard {
  public:
    PlanBoard() : PlanBoard(0, -1, 0, -1) {}
    PlanBoard(int minX, int maxX, int minY, int maxY);
    // Makes every cell from (minX, minY) to (maxX, maxY) empty, keeping the room it has.
    void Reset(int minX, int maxX, int minY, int maxY);

    bool Inside(GridPos p) const {
        return p.x >= minX_ && p.x <= maxX_ && p.y >= minY_ && p.y <= maxY_;
    }
    const PlanCell& At(GridPos p) const;
    void Set(GridPos p, PlanCell cell);
    int MinX() const { return minX_; }
    int MaxX() const { return maxX_; }
    int MinY() const { return minY_; }
    int MaxY() const { return maxY_; }
    std::size_t CellCount() const { return cells_.size(); }
    // The place of an inside cell among all cells.
    std::size_t Index(GridPos p) const {
        return static_cast<std::size_t>(p.y - minY_) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(p.x - minX_);
    }

  private:
    int minX_, maxX_, minY_, maxY_, width_;
    std::vector<PlanCell> cells_;
};

struct PlanBall {
    float x = 0;       // where the ball comes down next
    float height = 0;  // the ball's centre
    int power = 1;
    int drift = -1;  // +1: drifting right, -1: left

    int Column() const;
};

// How far a bouncing ball drifts sideways between two strikes, in cells.
inline constexpr float kDriftPerBounce = 0.62f;

// What gems a broken block of a kind gives (0 for kinds that give none).
struct GemTable {
    std::vector<int> byLevel;  // entry L - 1 for block level L
    int GemsOf(int kind) const;
};

struct Forecast {
    float rows = 0;  // rows gained, fractions for a body under way
    int strikes = 0;
    int broken = 0;
    int gems = 0;
    bool reachedBottom = false;  // fell out of the board's rows
};

// The top intact block under the ball's centre in the column it is over, or none.
std::optional<GridPos> LandingCell(const PlanBoard& board, const PlanBall& ball);
// The cells a strike on `at` reaches (empty for an empty cell).
std::vector<GridPos> StruckBody(const PlanBoard& board, GridPos at);
Forecast ForecastStrikes(PlanBoard board, const PlanBall& ball, int strikes, const GemTable& gems);

struct PlanDrag {
    GridPos from;
    GridPos to;
    bool columnFirst = false;
    int Cells() const { return std::abs(to.x - from.x) + std::abs(to.y - from.y); }
};

// The cells a drag passes, `to` included, `from` not.
std::vector<GridPos> DragPath(const PlanDrag& drag);
// The cell of the drag's path after `at` (`from` or a cell of the path, not `to`).
GridPos NextOnPath(const PlanDrag& drag, GridPos at);
// Whether the held block can be dragged that way: it may be moved, and every cell on the
// path holds a block it may trade places with.
bool CanDrag(const PlanBoard& board, const PlanDrag& drag);
// The board after the drag (CanDrag must hold).
PlanBoard AfterDrag(PlanBoard board, const PlanDrag& drag);

// The search's settings. The horizon is short on purpose: measured over whole levels, a
// bot that makes the next two or three strikes count outruns one that plans further, since
// the ball drifts and blocks fall in ways the forecast does not follow.
struct PlanRules {
    int strikes = 3;        // the forecast's horizon
    int maxDragCells = 8;   // the longest drag tried
    int targetColumns = 1;  // targets up to this many columns either side of the ball
    int targetRows = 5;     // and this many rows under its landing cell
    // What a forecast is worth: rows gained, plus this much per gem (gems raise the
    // power, which shortens every strike after).
    float rowsPerGem = 0.2f;
    // A drag must beat standing still by this much, plus this much per cell walked.
    float minGain = 0.15f;
    float gainPerCell = 0.02f;
};

struct PlanChoice {
    std::optional<PlanDrag> drag;  // none: let the ball work
    float value = 0;               // of the forecast with the drag (or without)
    float stillValue = 0;          // of standing still
};

// The search's room: a working copy of the board with a ring of empty cells around it (so
// a neighbour is always one step away in memory), the cells a try changed, a mark per cell
// for the body struck last and for the cells a forecast read. A workspace kept from look
// to look makes a search allocate nothing once it has seen a board as large.
class PlanWorkspace {
  public:
    using Place = std::uint32_t;  // a cell's place in the working copy

    // Takes `board` as the working copy (and as what Restore puts back); no cell counts as
    // read.
    void Begin(const PlanBoard& board);
    const PlanBoard& Board() const { return *board_; }

    bool Covers(GridPos p) const {
        return p.x >= board_->MinX() - 1 && p.x <= board_->MaxX() + 1 &&
               p.y >= board_->MinY() - 1 && p.y <= board_->MaxY() + 1;
    }
    Place PlaceOf(GridPos p) const {
        return static_cast<Place>((p.y - board_->MinY() + 1) * stride_ + p.x - board_->MinX() + 1);
    }
    GridPos PosOf(Place place) const {
        const int at = static_cast<int>(place);
        return {at % stride_ + board_->MinX() - 1, at / stride_ + board_->MinY() - 1};
    }

    // A cell of the working copy; while reads are kept, it counts as read.
    const PlanCell& Read(Place place) {
        if (keepReads_)
            reads_[place] = 1;
        return work_[place];
    }
    const PlanCell& Read(GridPos p);
    void KeepReads(bool keep) { keepReads_ = keep; }
    bool WasRead(GridPos p) const { return Covers(p) && reads_[PlaceOf(p)] != 0; }

    // Changes a cell of the working copy, remembering it for `Restore`.
    void Change(Place place, const PlanCell& cell) {
        changed_.push_back(place);
        work_[place] = cell;
    }
    // Takes `damage` from a block's hit points, remembering it for `Restore`.
    void Wear(Place place, int damage) {
        changed_.push_back(place);
        work_[place].hp -= damage;
    }
    // Puts back every changed cell from the board given to Begin.
    void Restore();

    // The cells a strike on `place` reaches, as StruckBody; valid until the next call.
    const std::vector<Place>& StrikeBody(Place place);
    // Whether `p` is in the body StrikeBody found last.
    bool InBody(GridPos p) const { return Covers(p) && marks_[PlaceOf(p)] == mark_; }

  private:
    const PlanBoard* board_ = nullptr;
    int stride_ = 0;
    std::vector<PlanCell> base_;  // the board given to Begin, in its ring
    std::vector<PlanCell> work_;
    std::vector<Place> changed_;
    std::vector<Place> body_;
    std::vector<std::uint32_t> marks_;  // a cell is in the body when its mark is mark_
    std::uint32_t mark_ = 0;
    std::vector<std::uint8_t> reads_;
    bool keepReads_ = false;
};

float ForecastValue(const Forecast& forecast, const PlanRules& rules);
PlanChoice ChooseDrag(const PlanBoard& board, const PlanBall& ball, const GemTable& gems,
                      const PlanRules& rules);
PlanChoice ChooseDrag(const PlanBoard& board, const PlanBall& ball, const GemTable& gems,
                      const PlanRules& rules, PlanWorkspace& workspace);

}  // namespace app
