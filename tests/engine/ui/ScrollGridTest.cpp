/*
 * Tests a clipped scroll area over a grid of seven cells: layout, dragging, coasting, clicks and
 * clipping. The grid sets the height of the content, 440 for four rows, and the ScrollRect slides
 * that content behind a viewport 300 high, which leaves 140 units to scroll. Finger moves are
 * queued and then routed by a Step. The content's anchored y grows as it moves up, while the
 * normalized position falls from 1 at the top to 0 at the bottom.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRaycast.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// A 300 x 300 viewport in the middle of the screen (x 210..510, y 490..790) scrolling a
// grid of 100 x 100 cells, two to a row, 10 apart, inside a padding of 5.
class ScrollGridTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform& canvas = CreateCanvas("Canvas");
        viewport = &Box(canvas, "Scroll", {0, 0}, {300, 300});
        viewport->gameObject().AddComponent<RectMask>();
        scroll = &viewport->gameObject().AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(ScrollMovementType::Clamped);
        scroll->SetInertia(false);

        content = &CreateUiElement("Content", *viewport);
        // Stretched along the viewport's top edge with the pivot on it: the width follows the
        // viewport, and the height that the grid sets grows downwards.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        scroll->SetContent(content);
        grid = &content->gameObject().AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        grid->SetPadding({5, 5, 5, 5});
        grid->SetConstraint(GridConstraint::FixedColumnCount, 2);
        grid->SetFitContentSize(false, true);
        // The 1 x 1 size given here does not last: the grid sets each cell to its own cell size.
        for (int i = 0; i < 7; ++i)
            cells.push_back(&ImageBox(*content, "Cell" + std::to_string(i), {}, {1, 1}));
        // Subscribed before the first Step, so that the opening position is recorded too.
        positions = scroll->OnValueChangedAsObservable().Subscribe(
            [this](const Vec2& p) { published.push_back(p.y); });
        Step();
    }

    Rect CellRect(int i) const {
        return cells[static_cast<std::size_t>(i)]->GetComponent<RectTransform>()->ScreenRect();
    }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<UiImage*> cells;
    std::vector<float> published;
    // Declared after published and so destroyed before it, since the callback appends to that
    // vector.
    Disposable positions;
};

TEST_F(ScrollGridTest, TheGridFillsCellsFromItsStartCornerAndFitsItsContent) {
    struct Case {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        int cell;
        int column, row;
    };
    // Column and row count from the top-left, whatever the start corner. Two columns of seven
    // cells make four rows: by rows, cell 3 is the second of the second row; by columns, it is the
    // last of the first column. From the lower right, cell 0 lands in column 1, row 3. Flexible
    // also gives two columns, as three need 320 units and the padding leaves 290.
    const Case cases[] = {
        {"rows from the top-left", GridCorner::UpperLeft, GridAxis::Horizontal,
         GridConstraint::FixedColumnCount, 3, 1, 1},
        {"columns from the top-left", GridCorner::UpperLeft, GridAxis::Vertical,
         GridConstraint::FixedColumnCount, 3, 0, 3},
        {"rows from the bottom-right", GridCorner::LowerRight, GridAxis::Horizontal,
         GridConstraint::FixedColumnCount, 0, 1, 3},
        {"as many columns as fit", GridCorner::UpperLeft, GridAxis::Horizontal,
         GridConstraint::Flexible, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.constraint, 2);
        // Applies the new grid settings at once, without running a frame.
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(content->Size().y, 5 + 4 * 100 + 3 * 10 + 5.0f);
        const Rect r = CellRect(c.cell);
        // 215 is the viewport's left edge 210 plus the padding of 5, 785 its top 790 less 5, and
        // 110 a cell plus the spacing.
        EXPECT_NEAR(r.x, 215 + 110 * c.column, 0.01f);
        EXPECT_NEAR(r.YMax(), 785 - 110 * c.row, 0.01f);
        EXPECT_NEAR(r.width, 100, 0.01f);
    }
}

TEST_F(ScrollGridTest, DraggingScrollsTheContentInsideItsBounds) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1) << "it starts at the top";
    ASSERT_FALSE(published.empty());
    EXPECT_FLOAT_EQ(published.back(), 1);

    Finger().Press(Vec2{360, 600});
    Step();
    Finger().Move(Vec2{360, 620});  // the drag begins here, without a jump
    Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
    Finger().Move(Vec2{360, 690});  // 70 of the 140 hidden units
    Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 70, 0.01f);
    // 1 - 70 / 140 = 0.5.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(published.back(), 0.5f, 1e-4f);
    EXPECT_TRUE(scroll->IsDragging());

    Finger().Move(Vec2{360, 1100});  // far past the bottom of the content
    Step();
    // The finger has gone 480 units since the drag began, but the clamp stops the content at 140.
    EXPECT_NEAR(content->AnchoredPosition().y, 140, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
    Finger().Release();
    Step();
    EXPECT_FALSE(scroll->IsDragging());

    // Set from code (a snapping controller does it): the same bounds apply.
    const std::size_t before = published.size();
    scroll->SetVerticalNormalizedPosition(0.25f);
    // (1 - 0.25) * 140 = 105, already in place before the next Step.
    EXPECT_NEAR(content->AnchoredPosition().y, 105, 0.01f);
    Step();
    EXPECT_EQ(published.size(), before + 1);
    Step();
    EXPECT_EQ(published.size(), before + 1) << "nothing moved: nothing published";
}

TEST_F(ScrollGridTest, AFlickCoastsAndAnElasticContentComesBackInside) {
    scroll->SetMovementType(ScrollMovementType::Elastic);
    scroll->SetInertia(true);
    Finger().Press(Vec2{360, 600});
    Step();
    for (int i = 1; i <= 3; ++i) {
        Finger().Move(Vec2{360, 600 + 20.0f * i});
        Step();
    }
    Finger().Release();
    Step();
    // The drag has used only part of the 140 units, so there is room left to coast.
    const float released = content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 0);
    Step(5);
    EXPECT_GT(content->AnchoredPosition().y, released) << "it coasts on";

    // Flung far past the end, it is pulled back and comes to rest at the edge.
    scroll->SetVelocity({0, 5000});
    Step(120);
    // The pull back may stop a little short of the edge, hence the wide tolerance, but the
    // velocity must reach exactly 0, or the content would never count as at rest.
    EXPECT_NEAR(content->AnchoredPosition().y, 140, 0.5f);
    EXPECT_EQ(scroll->Velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollGridTest, AButtonInACellClicksOnATapButNotWhenTheFingerScrolls) {
    int clicks = 0;
    Button& button = cells[0]->gameObject().AddComponent<Button>();
    auto counting = button.OnClickAsObservable().Subscribe([&clicks](const Unit&) { ++clicks; });
    const Vec2 onButton = CellRect(0).Center();
    Tap(onButton);
    EXPECT_EQ(clicks, 1);

    Finger().Press(onButton);
    Step();
    EXPECT_TRUE(button.IsPressed());
    // 30 units pass the drag threshold yet stay inside the cell, which reaches 50 from its centre,
    // so the press is lost to the scroll and not to leaving the button.
    Finger().Move(onButton + Vec2{0, 30});
    Step();
    EXPECT_FALSE(button.IsPressed()) << "the scroll area took the touch over";
    // Back over the button before lifting: a press that the scroll took over must not turn into a
    // click again.
    Finger().Move(onButton).Release();
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollGridTest, TheViewportCutsWhatLiesOutsideItFromDrawingAndTouches) {
    const Rect below = CellRect(4);  // the third row reaches under the viewport
    ASSERT_LT(below.y, 490);
    // Cell 4 spans y 465..565 and the viewport starts at 490, so y = 470 is on the cell but cut
    // off, while y = 500 can still be hit.
    EXPECT_EQ(RaycastUi({below.Center().x, below.y + 5}).object, nullptr);
    EXPECT_EQ(RaycastUi({below.Center().x, 500}).object, &cells[4]->gameObject());

    UiDrawList items;
    Canvas::CollectDrawItems(items);
    // The last row lies wholly under the viewport (y 355..455) and is still listed: the mask gives
    // each item a clip rect and does not drop it.
    ASSERT_EQ(items.size(), 7u);
    for (const UiDrawItem& item : items) {
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clip, (Rect{210, 490, 300, 300}));
    }
}

TEST_F(ScrollGridTest, AContentThatFitsItsViewportDoesNotScroll) {
    // Inactive cells take no place in the grid, so one row remains: 5 + 100 + 5 = 110, less than
    // the viewport's 300.
    for (int i = 2; i < 7; ++i)
        cells[static_cast<std::size_t>(i)]->gameObject().SetActive(false);
    Step();
    EXPECT_EQ(content->Size().y, 110);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0);
    // With nothing to scroll, neither this nor the drag of 100 below may move the content.
    scroll->SetVerticalNormalizedPosition(1);
    Finger().Press(Vec2{360, 600});
    Step();
    Finger().Move(Vec2{360, 700});
    Step();
    Finger().Release();
    Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
}

}  // namespace
}  // namespace engine::testing
