#include "game/stage/FloorLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/kit/SaturatingMath.h"

namespace Scripts::BlockSystem {

int FloorLayout::FloorHeight() const {
    const std::int64_t height = std::int64_t{layerRange} + emptyRangeUp + emptyRangeDown;
    return ClampToInt(std::max<std::int64_t>(height, 1));
}

RowPlace FloorLayout::Locate(int y) const {
    const std::int64_t depth = std::llabs(std::int64_t{y});
    const std::int64_t height = FloorHeight();
    return {ClampToInt(depth / height), static_cast<int>(depth % height)};
}

CellRole FloorLayout::RoleOf(GridPos cell) const {
    // Floors are counted by distance from the surface, so a row above it would mirror one
    // below: without this the goal's column would grow a second goal in the sky.
    if (cell.y > 0)
        return CellRole::Empty;
    const RowPlace place = Locate(cell.y);
    if (place.floor >= goalLayer)
        return CellRole::Beyond;
    if (cell.x == 0 && std::int64_t{place.heightInLayer} == std::int64_t{layerRange} + emptyRangeUp)
        return place.floor == goalLayer - 1 ? CellRole::Goal : CellRole::Empty;
    if (place.heightInLayer > layerRange)
        return CellRole::Empty;
    return CellRole::Blocks;
}

int FloorLayout::GoalRow() const {
    const std::int64_t row =
        (std::int64_t{1} - goalLayer) * FloorHeight() - (std::int64_t{emptyRangeUp} + layerRange);
    return ClampToInt(row);
}

ColumnRange ColumnRange::FromWidth(int width) {
    const std::int64_t span = std::int64_t{width} - 1;
    const std::int64_t rangeL = span / 2;
    return {ClampToInt(rangeL), ClampToInt(span - rangeL)};
}

}  // namespace Scripts::BlockSystem
