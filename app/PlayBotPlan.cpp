#include "app/PlayBotPlan.h"

#include <unordered_set>

namespace app {

namespace {

bool Links(int a, int b) {
    return a == b || (a < 2 && b < 2);
}

}  // namespace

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

int BodySize(const KindMap& kinds, GridPos at) {
    auto start = kinds.find(at);
    if (start == kinds.end())
        return 0;
    std::unordered_set<GridPos, Scripts::BlockSystem::GridPosHash> seen{at};
    std::vector<GridPos> open{at};
    while (!open.empty()) {
        const GridPos cell = open.back();
        open.pop_back();
        const int kind = kinds.at(cell);
        for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}}) {
            const GridPos next{cell.x + d.x, cell.y + d.y};
            auto found = kinds.find(next);
            if (found != kinds.end() && Links(kind, found->second) && seen.insert(next).second)
                open.push_back(next);
        }
    }
    return static_cast<int>(seen.size());
}

}  // namespace app
