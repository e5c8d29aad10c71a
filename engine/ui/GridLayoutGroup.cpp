/*
 * Arranges the children in equal cells, working from the live child list on every call instead of
 * a cached count. A layout pass takes the parent's rectangle, first resizes the grid itself if
 * fitting is on, then places the children in the rectangle that results. That order matters,
 * because a flexible grid derives its columns and rows from its own size. The size queries use the
 * same counting helpers as placement, so both follow the same constraint.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Rounds up, so a part-filled line counts: 7 cells in 3 columns need 3 rows.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// How many cells fit along an axis of this length.
int CellsThatFit(float length, float cell, float spacing) {
    // n cells have n - 1 gaps, so one spacing is added to the length to give each cell a full
    // pitch: 320 with cells of 100 and spacing 10 is 330 / 110 = 3. The 0.001 keeps an exact fit
    // from losing a cell to float rounding.
    const float pitch = cell + spacing;
    // Avoids dividing by zero or less. INT_MAX means no limit, and callers must bound it before
    // doing arithmetic with it.
    if (pitch <= 0)
        return INT_MAX;
    return std::max(1, static_cast<int>(std::floor((length + spacing + 0.001f) / pitch)));
}

// The length that cells take with gaps only between them: 3 of 100 with spacing 10 make 320.
float Span(int cells, float cell, float spacing) {
    return cells <= 0 ? 0 : cells * cell + (cells - 1) * spacing;
}

template <class F>
void ForEachLaidOutChild(const Transform& parent, F&& f) {
    for (Transform* child : parent.Children()) {
        GameObject& object = child->gameObject();
        // Skipped children take no cell, so the ones after them close up. Counting and placing
        // share this walk and thus agree on the indices.
        if (!object.ActiveSelf())
            continue;
        if (RectTransform* rect = object.GetComponent<RectTransform>())
            f(*rect);
    }
}

const RectTransform* ParentRectOf(const Component& component) {
    const Transform* parent = component.transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void GridLayoutGroup::SetConstraint(GridConstraint constraint, int count) {
    constraint_ = constraint;
    // At least 1, since the count is used as a divisor.
    constraintCount_ = std::max(1, count);
}

int GridLayoutGroup::CellCount() const {
    int count = 0;
    ForEachLaidOutChild(transform(), [&count](RectTransform&) { ++count; });
    return count;
}

std::optional<GridLayoutGroup::Counts> GridLayoutGroup::FixedCounts(int cells) const {
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            return Counts{constraintCount_, CeilDiv(cells, constraintCount_)};
        case GridConstraint::FixedRowCount:
            return Counts{CeilDiv(cells, constraintCount_), constraintCount_};
        case GridConstraint::Flexible:
            break;
    }
    return std::nullopt;
}

GridLayoutGroup::Counts GridLayoutGroup::CountsFor(Vec2 size, int cells) const {
    int columns = 0, rows = 0;
    if (const std::optional<Counts> fixed = FixedCounts(cells)) {
        columns = fixed->columns;
        rows = fixed->rows;
    } else {
        columns = CellsThatFit(size.x - padding_.left - padding_.right, cellSize_.x, spacing_.x);
        rows = CellsThatFit(size.y - padding_.top - padding_.bottom, cellSize_.y, spacing_.y);
    }
    // With no children this still gives 1, because std::clamp needs an upper bound no lower than
    // its lower one.
    const int total = std::max(cells, 1);
    // Only as many columns and rows as the children fill.
    if (startAxis_ == GridAxis::Horizontal) {
        // With room for 3 columns and 4 rows, 5 cells give 3 columns and 2 rows, so alignment
        // works on the block in use, not on empty lines.
        const int perRow = std::clamp(columns, 1, total);
        return {perRow, std::clamp(rows, 1, std::max(1, CeilDiv(total, perRow)))};
    }
    const int perColumn = std::clamp(rows, 1, total);
    return {std::clamp(columns, 1, std::max(1, CeilDiv(total, perColumn))), perColumn};
}

int GridLayoutGroup::ColumnCount() const {
    const RectTransform* own = GetComponent<RectTransform>();
    return own ? CountsFor(own->Size(), CellCount()).columns : 1;
}

int GridLayoutGroup::RowCount() const {
    const RectTransform* own = GetComponent<RectTransform>();
    return own ? CountsFor(own->Size(), CellCount()).rows : 1;
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const int cells = CellCount();
    const RectTransform* own = GetComponent<RectTransform>();
    const float width = own ? own->Size().x : 0;
    int columns = 0, rows = 0;
    if (const std::optional<Counts> fixed = FixedCounts(cells)) {
        columns = fixed->columns;
        rows = fixed->rows;
    } else {
        // The flexible width aims at a roughly square grid (10 cells ask for 4 columns), while the
        // height below follows from the columns that fit the current width.
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cells))));
        const int fit =
            CellsThatFit(width - padding_.left - padding_.right, cellSize_.x, spacing_.x);
        // Without a column limit everything goes in one row; dividing by INT_MAX itself would
        // overflow in CeilDiv.
        rows = CeilDiv(cells, fit == INT_MAX ? std::max(cells, 1) : fit);
    }
    return {padding_.left + padding_.right + Span(columns, cellSize_.x, spacing_.x),
            padding_.top + padding_.bottom + Span(rows, cellSize_.y, spacing_.y)};
}

void GridLayoutGroup::ApplyLayout() {
    if (const RectTransform* parent = ParentRectOf(*this)) {
        ApplyLayout(parent->LocalRect());
        return;
    }
    // The top of a tree (a canvas) is sized by its canvas, never by its grid.
    if (const RectTransform* own = GetComponent<RectTransform>(); own && Enabled())
        PlaceChildren(own->LocalRect());
}

void GridLayoutGroup::ApplyLayout(const Rect& parentRect) {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own || !Enabled())
        return;
    if (fitWidth_ || fitHeight_)
        FitOwnSize(*own, parentRect);
    // Worked out after fitting, since a new size delta changes this rectangle.
    PlaceChildren(ChildFrame({parentRect, {}}, *own).localRect);
}

void GridLayoutGroup::FitOwnSize(RectTransform& own, const Rect& parentRect) const {
    const Vec2 anchorSpan = own.AnchorMax() - own.AnchorMin();
    // The size delta is added to what the anchors span, so that part is taken off: full-width
    // anchors in a parent 400 wide and a preferred width of 320 give a delta of -80.
    const Vec2 stretched{parentRect.width * anchorSpan.x, parentRect.height * anchorSpan.y};
    // Width first: a flexible grid's height depends on how many columns fit.
    if (fitWidth_)
        own.SetSizeDelta({PreferredSize().x - stretched.x, own.SizeDelta().y});
    if (fitHeight_)
        own.SetSizeDelta({own.SizeDelta().x, PreferredSize().y - stretched.y});
}

void GridLayoutGroup::PlaceChildren(const Rect& ownRect) const {
    const int cells = CellCount();
    if (cells == 0)
        return;
    const Counts counts = CountsFor({ownRect.width, ownRect.height}, cells);
    const Vec2 required{Span(counts.columns, cellSize_.x, spacing_.x),
                        Span(counts.rows, cellSize_.y, spacing_.y)};
    // Measured from the top-left corner, y downwards.
    const float freeX = ownRect.width - padding_.left - padding_.right - required.x;
    // Negative when the cells need more than there is; the alignment then shares out the overflow
    // in the same way.
    const float freeY = ownRect.height - padding_.top - padding_.bottom - required.y;
    // Alignment y counts upwards while top counts downwards, hence 1 - y: a value of 1 puts the
    // block at the top.
    const Vec2 start{padding_.left + freeX * childAlignment_.x,
                     padding_.top + freeY * (1 - childAlignment_.y)};
    const bool fromRight =
        startCorner_ == GridCorner::UpperRight || startCorner_ == GridCorner::LowerRight;
    const bool fromBottom =
        startCorner_ == GridCorner::LowerLeft || startCorner_ == GridCorner::LowerRight;
    int index = 0;
    ForEachLaidOutChild(transform(), [&](RectTransform& child) {
        // Index 4 is column 1, row 1 with 3 columns filled along rows, but column 2, row 0 with 2
        // rows filled along columns.
        int column =
            startAxis_ == GridAxis::Horizontal ? index % counts.columns : index / counts.rows;
        int row = startAxis_ == GridAxis::Horizontal ? index / counts.columns : index % counts.rows;
        ++index;
        // Mirrors the cell within the block, so column 0 of 3 becomes 2.
        if (fromRight)
            column = counts.columns - 1 - column;
        if (fromBottom)
            row = counts.rows - 1 - row;
        const float left = start.x + column * (cellSize_.x + spacing_.x);
        const float top = start.y + row * (cellSize_.y + spacing_.y);
        // Both anchors sit on the parent's top-left corner, so they span nothing and the size
        // delta is the cell size itself.
        child.SetAnchors({0, 1}, {0, 1});
        child.SetSizeDelta(cellSize_);
        const Vec2 pivot = child.Pivot();
        // The position places the pivot, with y upwards: a 100 by 50 cell at left 110, top 60 with
        // a centred pivot goes to (160, -85).
        child.SetAnchoredPosition(
            {left + pivot.x * cellSize_.x, -(top + (1 - pivot.y) * cellSize_.y)});
    });
}

}  // namespace engine
