/*
 * Builds two scrolling views in code, an arc of items and a snapping grid, and moves them with a
 * simulated finger. Both fixtures hold back awakening while they assemble the hierarchy, so a view
 * wakes with its children and fields in place. Input reaches a view through the event system that
 * SetUp creates, and a press, move or release takes effect in the Step that follows it. The checks
 * then read angles, rows, tick counts and snapping states, giving the views enough frames to
 * settle first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "game/ui/CircularScrollView.h"
#include "game/ui/ScrollGridViewController.h"
#include "game/ui/UiKit.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::UI::testing {
namespace {

using engine::Vec2;

// Holds the canvas and the name of the item last reported as selected. Build makes a panel with
// its view, and Drag plays a whole gesture on it.
class CircularScrollViewTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        canvas = &engine::CreateCanvas("Canvas");
    }
    // A 400 x 400 panel in the middle of the screen, `count` items, the view's defaults.
    CircularScrollView& Build(int count) {
        // The items are added before the view component and awakening resumes after both, so the
        // view finds its full set of children when it wakes.
        engine::World::SuspendAwakening();
        engine::RectTransform& panel = engine::CreateUiElement("Panel", *canvas);
        panel.SetSizeDelta({400, 400});
        panel.gameObject().AddComponent<engine::UiImage>();
        for (int i = 0; i < count; ++i) {
            engine::RectTransform& item =
                engine::CreateUiElement("Item" + std::to_string(i), panel);
            item.SetSizeDelta({40, 40});
        }
        auto& view = panel.gameObject().AddComponent<CircularScrollView>();
        engine::World::ResumeAwakening();
        // The subscription is kept in the fixture, since its handler writes to the fixture's own
        // field; a null item is recorded as an empty name.
        selections = view.OnSelectionChanged().Subscribe(
            [this](engine::RectTransform* item) { selected = item ? item->Name() : ""; });
        return view;
    }
    // The item's angle about the panel's centre, degrees.
    static float AngleOf(const CircularScrollView& view, int i) {
        // Positions are measured from a corner of the 400 x 400 panel, so taking away (200, 200)
        // gives the offset from its centre. An item straight below the centre then reads -90
        // degrees.
        const Vec2 p =
            view.Items()[static_cast<std::size_t>(i)]->AnchoredPosition() - Vec2{200, 200};
        return std::atan2(p.y, p.x) * engine::kRad2Deg;
    }
    // Drags horizontally by `dx` pixels per frame for `frames` frames, then lets go.
    void Drag(float dx, int frames) {
        Vec2 at{360, 640};
        Finger().Press(at);
        // The press gets a frame of its own, so the first move is already seen as movement of a
        // finger that is down.
        Step();
        for (int i = 0; i < frames; ++i) {
            at.x += dx;
            Finger().Move(at);
            Step();
        }
        Finger().Release();
        // The release is handled in this frame, so a caller sees the view just after the drag has
        // ended.
        Step();
    }

    engine::RectTransform* canvas = nullptr;
    engine::Disposable selections;
    std::string selected;
};

TEST_F(CircularScrollViewTest, WithTheDefaultsFiveItemsRestWithTheBottomOneSelected) {
    CircularScrollView& view = Build(5);
    Step(30);
    EXPECT_TRUE(view.HasSnapped());
    EXPECT_EQ(selected, "Item1");
    EXPECT_NEAR(AngleOf(view, 1), -90, 0.01f);
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
        const bool active = view.Items()[static_cast<std::size_t>(i)]->gameObject().ActiveSelf();
        shown += active ? 1 : 0;
        if (active) {
            // The extra 0.01 allows for rounding when an item lies exactly on the 45 degree limit.
            EXPECT_LE(std::abs(AngleOf(view, i) + 90), 45.01f) << i;
        }
    }
    EXPECT_EQ(shown, 3) << "those beyond 45 degrees from the middle are hidden";
}

TEST_F(CircularScrollViewTest, AFlickCoastsSlowingDownAndSnapsOnceItIsSlow) {
    CircularScrollView& view = Build(12);
    Step(30);
    Drag(-30, 4);  // to the left: the arc turns the other way
    const float v0 = view.AngularVelocity();
    // A slower flick would snap straight away and leave no coasting to measure, so the test stops
    // here if the speed is too low.
    ASSERT_LT(v0, -10);
    Step();
    EXPECT_NEAR(view.AngularVelocity(), v0 * 0.9f, std::abs(v0) * 0.01f) << "0.9 per 1/60 s";
    EXPECT_FALSE(view.IsSnapping());
    int frames = 0;
    // At 0.9 per frame a speed of 100 falls to 10 in 22 frames. The cap of 600 ends the loop even
    // if the view never starts to snap.
    while (!view.IsSnapping() && !view.HasSnapped() && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_LE(std::abs(view.AngularVelocity()), 10) << "it snaps only once slow";
    Step(30);
    EXPECT_TRUE(view.HasSnapped());
    // Which item the flick ends on doesn't matter, only that one of the twelve lies on the middle
    // angle.
    bool onTheMiddle = false;
    for (int i = 0; i < 12; ++i)
        onTheMiddle |= std::abs(view.ItemAngle(i) - view.MiddleAngle()) < 0.01f;
    EXPECT_TRUE(onTheMiddle);
}

TEST_F(CircularScrollViewTest, TheOffsetIsClampedToTheEndsButNeverForOneItem) {
    CircularScrollView& many = Build(5);
    Step(30);
    // 20 moves of 60 pixels make 1200, far more than the arc needs to reach its end.
    Drag(60, 20);
    Step(120);  // coasting into the end for about 50 frames, then the snap
    // s(v - 1)/2 = 60: the first item reaches the middle and stops there.
    EXPECT_FLOAT_EQ(many.OffsetAngle(), 45) << "snapped to item 0 at -90";
    EXPECT_EQ(selected, "Item0");

    // Removed at once rather than at the end of a frame, so the old panel can't take touches meant
    // for the new one in the same place.
    engine::World::DestroyImmediate(&many.gameObject());
    CircularScrollView& one = Build(1);
    Step(30);
    one.JumpTo(0);
    const float before = one.OffsetAngle();
    Drag(60, 20);
    EXPECT_GT(one.OffsetAngle(), before + 100) << "a single item is never clamped";
}

TEST_F(CircularScrollViewTest, OnAPausedGameItMovesOnlyOnRealTime) {
    CircularScrollView& view = Build(8);
    Step(30);
    // With a time scale of 0 the frames still run, but each brings zero game time, so a speed
    // multiplied by it moves nothing.
    engine::Time::SetTimeScale(0);
    const float before = view.OffsetAngle();
    Drag(20, 5);
    EXPECT_FLOAT_EQ(view.OffsetAngle(), before) << "no game time passes: the drag is lost";
    view.ignoreTimeScale = true;
    Drag(20, 5);
    EXPECT_NE(view.OffsetAngle(), before);
    // The time scale is global, so it is put back before the next test.
    engine::Time::SetTimeScale(1);
}

TEST_F(CircularScrollViewTest, AnArcPickerIsOneCallAndTurnsOverAPausedGame) {
    engine::World::SuspendAwakening();
    CircularScrollView& picker =
        CreateArcPicker(*canvas, "Languages", {500, 300}, {"English", "Deutsch", "Nihongo"});
    engine::World::ResumeAwakening();
    selections = picker.OnSelectionChanged().Subscribe(
        [this](engine::RectTransform* item) { selected = item ? item->Name() : ""; });
    Step(30);
    ASSERT_EQ(picker.Items().size(), 3u);
    const std::string first = selected;
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix "Item_".
    EXPECT_EQ(first.rfind("Item_", 0), 0u) << first;
    // The test never sets ignoreTimeScale here, so the picker has to come from CreateArcPicker
    // already running on real time.
    engine::Time::SetTimeScale(0);
    Drag(-40, 6);
    // 90 frames, or 1.5 s, leave time for coasting and for the snap that follows.
    Step(90);
    engine::Time::SetTimeScale(1);
    EXPECT_NE(selected, first) << "the drag turned the arc to another choice";
    EXPECT_TRUE(picker.HasSnapped());
}

// A 300 x 300 viewport over a grid of 100 x 100 cells, two to a row, 10 apart.
class ScrollGridViewControllerTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }
    // Makes the viewport, its grid of cells and the controller, then runs one frame so the grid is
    // laid out and the controller started before a test reads them.
    void Build(int cells) {
        engine::World::SuspendAwakening();
        engine::RectTransform& canvas = engine::CreateCanvas("Canvas");
        viewport = &engine::CreateUiElement("Viewport", canvas);
        viewport->SetSizeDelta({300, 300});
        viewport->gameObject().AddComponent<engine::RectMask>();
        viewport->gameObject().AddComponent<engine::UiImage>();
        scroll = &viewport->gameObject().AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(engine::ScrollMovementType::Clamped);
        engine::RectTransform& content = engine::CreateUiElement("Content", *viewport);
        // Anchored to the top edge with its pivot there, the content grows downwards as rows are
        // added. Its width follows the viewport and only its height is fitted to the cells.
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, 0});
        scroll->SetContent(&content);
        grid = &content.gameObject().AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(engine::GridConstraint::FixedColumnCount, 2);
        grid->SetFitContentSize(false, true);
        for (int i = 0; i < cells; ++i)
            engine::CreateUiElement("Cell" + std::to_string(i), content)
                .gameObject()
                .AddComponent<engine::UiImage>();
        controller = &viewport->gameObject().AddComponent<ScrollGridViewController>();
        controller->gridLayout = grid;
        engine::World::ResumeAwakening();
        Step();
    }
    // The scroll position as rows from the top.
    float Rows() const {
        // Twenty cells make ten rows: 10 x 100 + 9 x 10 = 1090 units, of which 790 lie beyond the
        // 300-unit viewport. The normalized position is 1 at the top, and a row with its gap takes
        // 110 units, so 1 - 110/790 reads as row 1.
        const float scrollable = grid->PreferredSize().y - 300;
        return (1 - scroll->VerticalNormalizedPosition()) * scrollable / 110;
    }

    engine::RectTransform* viewport = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    ScrollGridViewController* controller = nullptr;
};

TEST_F(ScrollGridViewControllerTest, ADragEndsSnappedToAWholeRowAndTheAreaNoLongerCoasts) {
    Build(20);  // ten rows
    // The test doesn't turn inertia off itself; the controller does, since a coasting area would
    // work against its snap.
    EXPECT_FALSE(scroll->Inertia());
    Finger().Press(Vec2{360, 600});
    Step();
    Vec2 at{360, 600};
    for (int i = 0; i < 6; ++i) {
        at.y += 27;  // 162 units up: about one and a half rows
        Finger().Move(at);
        Step();
    }
    Finger().Release();
    Step();
    EXPECT_TRUE(controller->IsSnapping());
    Step(40);
    EXPECT_FALSE(controller->IsSnapping());
    EXPECT_NEAR(Rows(), std::round(Rows()), 1e-3f) << "on a whole row: " << Rows();
    // 162 units are 1.47 rows, just short of the 165 where row 2 would become the nearer one.
    EXPECT_NEAR(Rows(), 1, 1e-3f);
    EXPECT_EQ(controller->PositionIndex(), 1);
}

TEST_F(ScrollGridViewControllerTest, ScrollingSlowlyTicksOncePerCellAndRefreshTicksAgain) {
    Build(20);
    const int start = controller->TickCount();  // the first position ticks cell 0
    EXPECT_EQ(controller->CurrentIndex(), 0);
    Finger().Press(Vec2{360, 600});
    Step();
    Vec2 at{360, 600};
    for (int i = 0; i < 66; ++i) {  // 330 units, three rows, a little each frame
        at.y += 5;
        Finger().Move(at);
        Step();
    }
    // 66 moves of 5 units cross three row boundaries, one for each 110, and a tick belongs to a
    // boundary, not to a frame.
    EXPECT_EQ(controller->TickCount() - start, 3);
    EXPECT_EQ(controller->CurrentIndex(), 3);
    controller->RefreshGrid();
    // One more unit makes 331, still in row 3, so the extra tick can come only from the refresh.
    at.y += 1;
    Finger().Move(at);
    Step();
    EXPECT_EQ(controller->TickCount() - start, 4) << "the same cell ticks again";
    Finger().Release();
    Step();
}

TEST_F(ScrollGridViewControllerTest, AGridNoLongerThanItsViewportIsAllCellZero) {
    Build(4);  // two rows: 210 units in a 300-unit view
    // Nothing can scroll here: the content is 90 units shorter than the view, and whatever the
    // normalized position says, the index has to stay 0.
    for (float p : {0.0f, 0.3f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(p);
        EXPECT_EQ(controller->PositionIndex(), 0) << p;
    }
}

}  // namespace
}  // namespace Scripts::UI::testing
