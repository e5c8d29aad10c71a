// Counts heap allocations around the calls the renderer and the event system make every
// frame. Its own program: it links the counting operator new.

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/CountingAllocator.h"

namespace engine::testing {
namespace {

class UiAllocationTest : public UiFixture {
  protected:
    // A HUD of about thirty elements: bars, counters, labels, a dimmed panel and a
    // scrolling grid of buttons.
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform& canvas = CreateCanvas("Hud");
        for (int i = 0; i < 6; ++i)
            ImageBox(canvas, "Icon" + std::to_string(i), {-300.0f + 100 * i, 560}, {80, 80})
                .SetSprite("counter_icon_with_a_long_sprite_name");
        for (int i = 0; i < 6; ++i) {
            auto& text =
                Box(canvas, "Label" + std::to_string(i), {-300.0f + 100 * i, 480}, {90, 40})
                    .gameObject()
                    .AddComponent<UiText>();
            TextStyle style;
            style.font = "DejaVuSansCondensed-BoldOblique";  // longer than a short string
            text.SetStyle(style);
            text.SetText("12345 coins collected so far");
        }
        RectTransform& panel = Box(canvas, "Panel", {0, 0}, {600, 600});
        panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.8f);
        panel.gameObject().AddComponent<UiImage>();
        RectTransform& view = Box(panel, "Scroll", {0, 0}, {500, 500});
        view.gameObject().AddComponent<RectMask>();
        RectTransform& content = CreateUiElement("Content", view);
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
        grid.SetFitContentSize(false, true);
        view.gameObject().AddComponent<ScrollRect>().SetContent(&content);
        for (int i = 0; i < 16; ++i) {
            int ignored = 0;
            ButtonBox(content, "Cell" + std::to_string(i), {}, {1, 1}, ignored);
        }
        Step(2);
    }
};

TEST_F(UiAllocationTest, AWarmDrawListAndRaycastAllocateNothing) {
    UiDrawList items;
    // Cold: the list grows.
    ASSERT_GT(AllocationsDuring([&] { Canvas::CollectDrawItems(items); }), 0)
        << "the counter must see allocations to be trusted";
    ASSERT_GT(items.size(), 25u);
    Canvas::CollectDrawItems(items);

    EXPECT_EQ(AllocationsDuring([&] {
                  for (int frame = 0; frame < 3; ++frame) {
                      Canvas::CollectDrawItems(items);
                      (void)RaycastUi({360, 640});
                  }
              }),
              0);
}

}  // namespace
}  // namespace engine::testing
