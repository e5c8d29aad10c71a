#include "app/PlayBotPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

using Scripts::BlockSystem::Links;
using Scripts::BlockSystem::TraitsOf;
using Place = PlanWorkspace::Place;

// Where the ball's centre sits when it rests on a block: half a block and its radius above.
constexpr float kRestHeightAboveCell = 0.8f;

const PlanCell kEmptyCell{};

}  // namespace

PlanBoard::PlanBoard(int minX, int maxX, int minY, int maxY) {
    Reset(minX, maxX, minY, maxY);
}

void PlanBoard::Reset(int minX, int maxX, int minY, int maxY) {
    minX_ = minX;
    maxX_ = std::max(maxX, minX - 1);
    minY_ = minY;
    maxY_ = std::max(maxY, minY - 1);
    width_ = maxX_ - minX_ + 1;
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(maxY_ - minY_ + 1),
                  PlanCell{});
}

const PlanCell& PlanBoard::At(GridPos p) const {
    return Inside(p) ? cells_[Index(p)] : kEmptyCell;
}

void PlanBoard::Set(GridPos p, PlanCell cell) {
    if (Inside(p))
        cells_[Index(p)] = cell;
}

void PlanWorkspace::Begin(const PlanBoard& board) {
    board_ = &board;
    stride_ = board.MaxX() - board.MinX() + 3;
    const auto places = static_cast<std::size_t>(stride_) *
                        static_cast<std::size_t>(board.MaxY() - board.MinY() + 3);
    base_.assign(places, PlanCell{});
    for (int y = board.MinY(); y <= board.MaxY(); ++y)
        for (int x = board.MinX(); x <= board.MaxX(); ++x)
            base_[PlaceOf({x, y})] = board.At({x, y});
    work_ = base_;
    changed_.clear();
    keepReads_ = false;
    reads_.assign(places, 0);
    if (marks_.size() < places) {
        marks_.assign(places, 0);
        mark_ = 0;
    }
    ++mark_;  // no body yet
}

const PlanCell& PlanWorkspace::Read(GridPos p) {
    return Covers(p) ? Read(PlaceOf(p)) : kEmptyCell;
}

void PlanWorkspace::Restore() {
    for (Place place : changed_)
        work_[place] = base_[place];
    changed_.clear();
}

const std::vector<Place>& PlanWorkspace::StrikeBody(Place at) {
    body_.clear();
    if (++mark_ == 0) {  // wrapped: old marks could pass for new ones
        std::fill(marks_.begin(), marks_.end(), 0);
        mark_ = 1;
    }
    const PlanCell& struck = Read(at);
    if (struck.Empty())
        return body_;
    const auto& traits = TraitsOf(struck.kind);
    body_.push_back(at);
    marks_[at] = mark_;
    if (!traits.spreadsDamage && !traits.spreadsSideways)
        return body_;
    // The ring of empty cells keeps every neighbour of a block inside the working copy.
    const auto stride = static_cast<Place>(stride_);
    for (std::size_t open = 0; open < body_.size(); ++open) {
        const Place cell = body_[open];
        const int kind = Read(cell).kind;
        auto join = [this, kind](Place next) {
            const PlanCell& other = Read(next);
            if (other.Empty() || !Links(kind, other.kind) || marks_[next] == mark_)
                return;
            marks_[next] = mark_;
            body_.push_back(next);
        };
        join(cell - 1);
        join(cell + 1);
        if (traits.spreadsDamage) {  // lines reach their left and right neighbours only
            join(cell + stride);
            join(cell - stride);
        }
    }
    return body_;
}

int GemTable::GemsOf(int kind) const {
    if (!TraitsOf(kind).dropsGems || byLevel.empty())
        return 0;
    const int index = std::clamp(Scripts::BlockSystem::LevelOf(kind) - 1, 0,
                                 static_cast<int>(byLevel.size()) - 1);
    return byLevel[static_cast<std::size_t>(index)];
}

int PlanBall::Column() const {
    return static_cast<int>(std::lround(x));
}

namespace {

// LandingCell, reading the cells through `cellAt`.
template <class CellAt>
std::optional<GridPos> FindLanding(const PlanBoard& board, const PlanBall& ball, CellAt cellAt) {
    const int column = ball.Column();
    if (column < board.MinX() || column > board.MaxX())
        return std::nullopt;  // every cell outside the board is empty
    const int top = std::min(static_cast<int>(std::floor(ball.height - 0.5f)), board.MaxY());
    for (int y = top; y >= board.MinY(); --y)
        if (!cellAt(GridPos{column, y}).Empty())
            return GridPos{column, y};
    return std::nullopt;
}

std::optional<GridPos> LandingOn(PlanWorkspace& workspace, const PlanBall& ball) {
    return FindLanding(workspace.Board(), ball,
                       [&workspace](GridPos p) -> const PlanCell& { return workspace.Read(p); });
}

}  // namespace

std::optional<GridPos> LandingCell(const PlanBoard& board, const PlanBall& ball) {
    return FindLanding(board, ball, [&board](GridPos p) -> const PlanCell& { return board.At(p); });
}

std::vector<GridPos> StruckBody(const PlanBoard& board, GridPos at) {
    if (!board.Inside(at))
        return {};
    PlanWorkspace workspace;
    workspace.Begin(board);
    std::vector<GridPos> body;
    for (Place place : workspace.StrikeBody(workspace.PlaceOf(at)))
        body.push_back(workspace.PosOf(place));
    return body;
}

namespace {

// The ball bounced off a body that held: it drifts on, or stops at the field's side or at a
// block standing beside it. Stopped, it sets off leftward (the ball's rule for a ball
// without sideways speed), so on the left it stays against what stopped it and on the
// right it turns back.
void Drift(PlanWorkspace& workspace, GridPos landing, PlanBall& ball) {
    const PlanBoard& board = workspace.Board();
    const float next = ball.x + static_cast<float>(ball.drift) * kDriftPerBounce;
    const int column = static_cast<int>(std::lround(next));
    const bool side =
        next < static_cast<float>(board.MinX()) || next > static_cast<float>(board.MaxX());
    if (side || (column != landing.x && !workspace.Read({column, landing.y + 1}).Empty())) {
        ball.drift = -1;
        return;
    }
    ball.x = next;
}

// The weakest hit points of a body.
int WeakestOf(PlanWorkspace& workspace, const std::vector<Place>& body) {
    int weakest = workspace.Read(body.front()).hp;
    for (Place p : body)
        weakest = std::min(weakest, workspace.Read(p).hp);
    return weakest;
}

// The forecast on the workspace's working copy, which it changes as the strikes break and
// wear blocks (Restore puts it back).
Forecast ForecastOn(PlanWorkspace& workspace, const PlanBall& ball, int strikes,
                    const GemTable& gems) {
    Forecast forecast;
    const auto first = LandingOn(workspace, ball);
    if (!first) {
        forecast.reachedBottom = true;
        return forecast;
    }
    const int power = std::max(ball.power, 1);
    PlanBall at = ball;
    while (forecast.strikes < strikes) {
        const auto land = LandingOn(workspace, at);
        if (!land) {
            forecast.reachedBottom = true;
            forecast.rows = static_cast<float>(first->y - (workspace.Board().MinY() - 1));
            return forecast;
        }
        forecast.rows = static_cast<float>(first->y - land->y);
        ++forecast.strikes;
        const Place landing = workspace.PlaceOf(*land);
        if (!TraitsOf(workspace.Read(landing).kind).takesBallDamage) {
            Drift(workspace, *land, at);  // it bounces off what it cannot break
            continue;
        }
        const auto& body = workspace.StrikeBody(landing);
        if (WeakestOf(workspace, body) > power) {
            for (Place p : body)
                workspace.Wear(p, power);
            Drift(workspace, *land, at);
            continue;
        }
        forecast.broken += static_cast<int>(body.size());
        for (Place p : body) {
            forecast.gems += gems.GemsOf(workspace.Read(p).kind);
            workspace.Change(p, {});
        }
        at.height = static_cast<float>(land->y) + kRestHeightAboveCell;
    }
    // Out of strikes: the body under the ball counts for a share of the rows it opens in
    // the ball's column, the larger the fewer strikes it still needs.
    if (const auto land = LandingOn(workspace, at);
        land && TraitsOf(workspace.Read(*land).kind).takesBallDamage) {
        const auto& body = workspace.StrikeBody(workspace.PlaceOf(*land));
        const int weakest = WeakestOf(workspace, body);
        int opened = 0;
        while (workspace.InBody({land->x, land->y - opened}))
            ++opened;
        const int needed = (weakest + power - 1) / power;
        forecast.rows = static_cast<float>(first->y - land->y) +
                        static_cast<float>(opened) / static_cast<float>(needed + 1);
    }
    return forecast;
}

// Makes the drag on the workspace's working copy (CanDrag must hold).
void DragOn(PlanWorkspace& workspace, const PlanDrag& drag) {
    const PlanBoard& board = workspace.Board();
    GridPos behind = drag.from;
    while (!(behind == drag.to)) {
        const GridPos next = NextOnPath(drag, behind);
        workspace.Change(workspace.PlaceOf(behind), board.At(next));
        behind = next;
    }
    workspace.Change(workspace.PlaceOf(drag.to), board.At(drag.from));
}

// Whether the drag changes what a cell the forecast of standing still read holds (a block
// traded with one like it changes nothing).
bool ChangesWhatWasRead(const PlanWorkspace& workspace, const PlanDrag& drag) {
    const PlanBoard& board = workspace.Board();
    GridPos behind = drag.from;
    while (!(behind == drag.to)) {
        const GridPos next = NextOnPath(drag, behind);
        if (workspace.WasRead(behind) && !(board.At(next) == board.At(behind)))
            return true;
        behind = next;
    }
    return workspace.WasRead(drag.to) && !(board.At(drag.from) == board.At(drag.to));
}

}  // namespace

Forecast ForecastStrikes(PlanBoard board, const PlanBall& ball, int strikes, const GemTable& gems) {
    PlanWorkspace workspace;
    workspace.Begin(board);
    return ForecastOn(workspace, ball, strikes, gems);
}

GridPos NextOnPath(const PlanDrag& drag, GridPos at) {
    const bool alongRow = drag.columnFirst ? at.y == drag.to.y : at.x != drag.to.x;
    if (alongRow)
        at.x += drag.to.x > at.x ? 1 : -1;
    else
        at.y += drag.to.y > at.y ? 1 : -1;
    return at;
}

std::vector<GridPos> DragPath(const PlanDrag& drag) {
    std::vector<GridPos> path;
    for (GridPos at = drag.from; !(at == drag.to);) {
        at = NextOnPath(drag, at);
        path.push_back(at);
    }
    return path;
}

bool CanDrag(const PlanBoard& board, const PlanDrag& drag) {
    if (drag.from == drag.to || !board.At(drag.from).movable)
        return false;
    for (GridPos at = drag.from; !(at == drag.to);) {
        at = NextOnPath(drag, at);
        if (!board.At(at).switchable)
            return false;
    }
    return true;
}

PlanBoard AfterDrag(PlanBoard board, const PlanDrag& drag) {
    const PlanCell held = board.At(drag.from);
    GridPos behind = drag.from;
    while (!(behind == drag.to)) {
        const GridPos next = NextOnPath(drag, behind);
        board.Set(behind, board.At(next));
        behind = next;
    }
    board.Set(drag.to, held);
    return board;
}

float ForecastValue(const Forecast& forecast, const PlanRules& rules) {
    return forecast.rows + rules.rowsPerGem * static_cast<float>(forecast.gems);
}

PlanChoice ChooseDrag(const PlanBoard& board, const PlanBall& ball, const GemTable& gems,
                      const PlanRules& rules) {
    PlanWorkspace workspace;
    return ChooseDrag(board, ball, gems, rules, workspace);
}

PlanChoice ChooseDrag(const PlanBoard& board, const PlanBall& ball, const GemTable& gems,
                      const PlanRules& rules, PlanWorkspace& workspace) {
    workspace.Begin(board);
    PlanChoice choice;
    // A drag that changes no cell the forecast of standing still read leaves that forecast
    // as it is: the cells it reads are kept, and such drags are not forecast again.
    workspace.KeepReads(true);
    const Forecast still = ForecastOn(workspace, ball, rules.strikes, gems);
    workspace.KeepReads(false);
    workspace.Restore();
    choice.stillValue = ForecastValue(still, rules);
    choice.value = choice.stillValue;
    const auto land = LandingCell(board, ball);
    if (!land)
        return choice;
    float best = choice.stillValue + rules.minGain;
    for (int tx = land->x - rules.targetColumns; tx <= land->x + rules.targetColumns; ++tx)
        for (int ty = land->y; ty >= land->y - rules.targetRows; --ty) {
            const GridPos target{tx, ty};
            if (!board.At(target).switchable)
                continue;
            for (int sy = ty - rules.maxDragCells; sy <= ty + rules.maxDragCells; ++sy) {
                const int reach = rules.maxDragCells - std::abs(sy - ty);
                for (int sx = tx - reach; sx <= tx + reach; ++sx) {
                    const GridPos source{sx, sy};
                    if (source == target || !board.At(source).movable)
                        continue;
                    const bool straight = sx == tx || sy == ty;
                    for (bool columnFirst : {false, true}) {
                        if (columnFirst && straight)
                            continue;
                        const PlanDrag drag{source, target, columnFirst};
                        if (!CanDrag(board, drag))
                            continue;
                        Forecast after = still;
                        if (ChangesWhatWasRead(workspace, drag)) {
                            DragOn(workspace, drag);
                            after = ForecastOn(workspace, ball, rules.strikes, gems);
                            workspace.Restore();
                        }
                        const float value = ForecastValue(after, rules) -
                                            rules.gainPerCell * static_cast<float>(drag.Cells());
                        if (value > best) {
                            best = value;
                            choice.drag = drag;
                            choice.value = ForecastValue(after, rules);
                        }
                    }
                }
            }
        }
    return choice;
}

}  // namespace app
