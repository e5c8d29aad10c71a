#include "app/PlayBotPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

using Scripts::BlockSystem::Links;
using Scripts::BlockSystem::TraitsOf;

// Where the ball's centre sits when it rests on a block: half a block and its radius above.
constexpr float kRestHeightAboveCell = 0.8f;

const PlanCell kEmptyCell{};

}  // namespace

PlanBoard::PlanBoard(int minX, int maxX, int minY, int maxY)
    : minX_(minX),
      maxX_(std::max(maxX, minX - 1)),
      minY_(minY),
      maxY_(std::max(maxY, minY - 1)),
      width_(maxX_ - minX_ + 1),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(maxY_ - minY_ + 1)) {}

const PlanCell& PlanBoard::At(GridPos p) const {
    return Inside(p) ? cells_[Index(p)] : kEmptyCell;
}

void PlanBoard::Set(GridPos p, PlanCell cell) {
    if (Inside(p))
        cells_[Index(p)] = cell;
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

std::optional<GridPos> LandingCell(const PlanBoard& board, const PlanBall& ball) {
    const int column = ball.Column();
    const int top = std::min(static_cast<int>(std::floor(ball.height - 0.5f)), board.MaxY());
    for (int y = top; y >= board.MinY(); --y)
        if (!board.At({column, y}).Empty())
            return GridPos{column, y};
    return std::nullopt;
}

std::vector<GridPos> StruckBody(const PlanBoard& board, GridPos at) {
    const PlanCell& struck = board.At(at);
    if (struck.Empty())
        return {};
    const auto& traits = TraitsOf(struck.kind);
    std::vector<GridPos> body{at};
    if (!traits.spreadsDamage && !traits.spreadsSideways)
        return body;
    auto known = [&body](GridPos p) {
        return std::find(body.begin(), body.end(), p) != body.end();
    };
    for (std::size_t open = 0; open < body.size(); ++open) {
        const GridPos cell = body[open];
        const int kind = board.At(cell).kind;
        for (GridPos d : {GridPos{-1, 0}, GridPos{1, 0}, GridPos{0, 1}, GridPos{0, -1}}) {
            if (!traits.spreadsDamage && d.y != 0)
                continue;  // lines reach their left and right neighbours only
            const GridPos next{cell.x + d.x, cell.y + d.y};
            const PlanCell& other = board.At(next);
            if (!other.Empty() && Links(kind, other.kind) && !known(next))
                body.push_back(next);
        }
    }
    return body;
}

namespace {

// The ball bounced off a body that held: it drifts on, or stops at the field's side or at a
// block standing beside it. Stopped, it sets off leftward (the ball's rule for a ball
// without sideways speed), so on the left it stays against what stopped it and on the
// right it turns back.
void Drift(const PlanBoard& board, GridPos landing, PlanBall& ball) {
    const float next = ball.x + static_cast<float>(ball.drift) * kDriftPerBounce;
    const int column = static_cast<int>(std::lround(next));
    const bool side =
        next < static_cast<float>(board.MinX()) || next > static_cast<float>(board.MaxX());
    if (side || (column != landing.x && !board.At({column, landing.y + 1}).Empty())) {
        ball.drift = -1;
        return;
    }
    ball.x = next;
}

}  // namespace

Forecast ForecastStrikes(PlanBoard board, const PlanBall& ball, int strikes, const GemTable& gems) {
    Forecast forecast;
    const auto first = LandingCell(board, ball);
    if (!first) {
        forecast.reachedBottom = true;
        return forecast;
    }
    const int power = std::max(ball.power, 1);
    PlanBall at = ball;
    while (forecast.strikes < strikes) {
        const auto land = LandingCell(board, at);
        if (!land) {
            forecast.reachedBottom = true;
            forecast.rows = static_cast<float>(first->y - (board.MinY() - 1));
            return forecast;
        }
        forecast.rows = static_cast<float>(first->y - land->y);
        ++forecast.strikes;
        if (!TraitsOf(board.At(*land).kind).takesBallDamage) {
            Drift(board, *land, at);  // it bounces off what it cannot break
            continue;
        }
        const auto body = StruckBody(board, *land);
        int weakest = board.At(*land).hp;
        for (GridPos p : body)
            weakest = std::min(weakest, board.At(p).hp);
        if (weakest > power) {
            for (GridPos p : body) {
                PlanCell cell = board.At(p);
                cell.hp -= power;
                board.Set(p, cell);
            }
            Drift(board, *land, at);
            continue;
        }
        forecast.broken += static_cast<int>(body.size());
        for (GridPos p : body) {
            forecast.gems += gems.GemsOf(board.At(p).kind);
            board.Set(p, {});
        }
        at.height = static_cast<float>(land->y) + kRestHeightAboveCell;
    }
    // Out of strikes: the body under the ball counts for a share of the rows it opens in
    // the ball's column, the larger the fewer strikes it still needs.
    if (const auto land = LandingCell(board, at);
        land && TraitsOf(board.At(*land).kind).takesBallDamage) {
        const auto body = StruckBody(board, *land);
        int weakest = board.At(*land).hp;
        for (GridPos p : body)
            weakest = std::min(weakest, board.At(p).hp);
        int opened = 0;
        while (std::find(body.begin(), body.end(), GridPos{land->x, land->y - opened}) !=
               body.end())
            ++opened;
        const int needed = (weakest + power - 1) / power;
        forecast.rows = static_cast<float>(first->y - land->y) +
                        static_cast<float>(opened) / static_cast<float>(needed + 1);
    }
    return forecast;
}

std::vector<GridPos> DragPath(const PlanDrag& drag) {
    std::vector<GridPos> path;
    GridPos at = drag.from;
    while (!(at == drag.to)) {
        const bool alongRow = drag.columnFirst ? at.y == drag.to.y : at.x != drag.to.x;
        if (alongRow)
            at.x += drag.to.x > at.x ? 1 : -1;
        else
            at.y += drag.to.y > at.y ? 1 : -1;
        path.push_back(at);
    }
    return path;
}

bool CanDrag(const PlanBoard& board, const PlanDrag& drag) {
    if (drag.from == drag.to || !board.At(drag.from).movable)
        return false;
    for (GridPos cell : DragPath(drag))
        if (!board.At(cell).switchable)
            return false;
    return true;
}

PlanBoard AfterDrag(PlanBoard board, const PlanDrag& drag) {
    const PlanCell held = board.At(drag.from);
    GridPos behind = drag.from;
    for (GridPos next : DragPath(drag)) {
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
    PlanChoice choice;
    choice.stillValue = ForecastValue(ForecastStrikes(board, ball, rules.strikes, gems), rules);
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
                        const Forecast after =
                            ForecastStrikes(AfterDrag(board, drag), ball, rules.strikes, gems);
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
