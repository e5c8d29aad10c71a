#include "app/PlayBotPlan.h"

#include "game/blocks/BlockKind.h"

namespace app {

using Scripts::BlockSystem::Links;

std::vector<GridPos> DragPath(GridPos from, GridPos to) {
    std::vector<GridPos> path;
    GridPos at = from;
    while (!(at == to)) {
        if (at.x != to.x)
            at.x += to.x > at.x ? 1 : -1;
        else
            at.y += to.y > at.y ? 1 : -1;
        path.push_back(at);
    }
    return path;
}

KindMap AfterDrag(KindMap kinds, GridPos from, GridPos to) {
    auto held = kinds.find(from);
    if (held == kinds.end())
        return kinds;
    const int kind = held->second;
    kinds.erase(held);
    GridPos behind = from;
    for (GridPos next : DragPath(from, to)) {
        if (auto other = kinds.find(next); other != kinds.end()) {
            kinds[behind] = other->second;
            kinds.erase(next);
        }
        behind = next;
    }
    kinds[to] = kind;
    return kinds;
}

namespace {

constexpr int kEmpty = -1;

// Flood fill over whatever `kindAt` answers (kEmpty for no block).
template <class KindAt>
int FloodSize(GridPos at, const KindAt& kindAt) {
    if (kindAt(at) == kEmpty)
        return 0;
    std::vector<GridPos> seen{at};
    std::vector<GridPos> open{at};
    auto known = [&seen](GridPos cell) {
        for (GridPos s : seen)
            if (s == cell)
                return true;
        return false;
    };
    while (!open.empty()) {
        const GridPos cell = open.back();
        open.pop_back();
        const int kind = kindAt(cell);
        for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}}) {
            const GridPos next{cell.x + d.x, cell.y + d.y};
            const int other = kindAt(next);
            if (other != kEmpty && Links(kind, other) && !known(next)) {
                seen.push_back(next);
                open.push_back(next);
            }
        }
    }
    return static_cast<int>(seen.size());
}

int KindIn(const KindMap& kinds, GridPos cell) {
    auto found = kinds.find(cell);
    return found == kinds.end() ? kEmpty : found->second;
}

}  // namespace

int BodySize(const KindMap& kinds, GridPos at) {
    return FloodSize(at, [&kinds](GridPos cell) { return KindIn(kinds, cell); });
}

int BodySizeAfterDrag(const KindMap& kinds, GridPos from, GridPos to) {
    const int held = KindIn(kinds, from);
    if (held == kEmpty)
        return 0;
    struct Change {
        GridPos cell;
        int kind;
    };
    std::vector<Change> changes{{from, kEmpty}};
    GridPos behind = from;
    for (GridPos next : DragPath(from, to)) {
        const int other = KindIn(kinds, next);
        if (other != kEmpty) {
            changes.push_back({behind, other});
            changes.push_back({next, kEmpty});
        }
        behind = next;
    }
    changes.push_back({to, held});
    auto kindAt = [&](GridPos cell) {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            if (it->cell == cell)
                return it->kind;
        return KindIn(kinds, cell);
    };
    return FloodSize(to, kindAt);
}

}  // namespace app
