#pragma once
// Lays its element's active children out in a grid of equal cells: rows or columns
// filled from a start corner, with padding around and spacing between the cells. Each
// child is pinned to the element's top-left corner, sized to the cell and moved to its
// place (its own pivot is kept). With FitContentSize the element's own size is set to
// what the grid needs along the chosen axes, as a scroll area's content wants.
//
// The canvas applies the layout each time it is drawn or hit; a scroll area applies its
// content's before it measures it; ApplyLayout does it at once.

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };  // which way the first cells run
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct UiPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup final : public Component {
  public:
    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 size) { cellSize_ = size; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
    UiPadding Padding() const { return padding_; }
    void SetPadding(UiPadding padding) { padding_ = padding; }
    GridCorner StartCorner() const { return startCorner_; }
    void SetStartCorner(GridCorner corner) { startCorner_ = corner; }
    GridAxis StartAxis() const { return startAxis_; }
    void SetStartAxis(GridAxis axis) { startAxis_ = axis; }
    GridConstraint Constraint() const { return constraint_; }
    void SetConstraint(GridConstraint constraint, int count = 1);
    int ConstraintCount() const { return constraintCount_; }
    // Where the block of cells sits when the element is larger than it, as fractions of
    // the free space: (0, 1) upper-left, (0.5, 1) upper-centre, (0.5, 0.5) centre.
    Vec2 ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(Vec2 alignment) { childAlignment_ = alignment; }
    void SetFitContentSize(bool width, bool height) { fitWidth_ = width, fitHeight_ = height; }

    // Active children laid out (those with a RectTransform).
    int CellCount() const;
    // Columns and rows the grid uses for its current children and size.
    int ColumnCount() const;
    int RowCount() const;
    // The size the grid needs for its children.
    Vec2 PreferredSize() const;

    void ApplyLayout();
    // The same, when the parent's rectangle is already known (the canvas walk).
    void ApplyLayout(const Rect& parentRect);

  private:
    struct Counts {
        int columns = 1, rows = 1;
    };
    Counts CountsFor(Vec2 size, int cells) const;
    // The columns and rows a fixed column or row count gives `cells`; none when flexible.
    std::optional<Counts> FixedCounts(int cells) const;
    void FitOwnSize(RectTransform& own, const Rect& parentRect) const;
    void PlaceChildren(const Rect& ownRect) const;

    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    UiPadding padding_;
    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
    Vec2 childAlignment_{0, 1};
    bool fitWidth_ = false;
    bool fitHeight_ = false;
};

}  // namespace engine
