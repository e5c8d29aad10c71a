// The game's touch surface under a real event system: a press on the surface starts a
// touch, a press on a UI element in front of it does not, and the field never sees it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"
#include "tests/game/block_field/FieldFixture.h"

namespace Scripts::BlockSystem::testing {
namespace {

using TouchSurfaceTest = FieldFixture;

// A plain panel of the HUD: any graphic takes the pointer.
class Panel final : public engine::Graphic {
  public:
    void AppendDrawItems(const engine::UiDrawContext&, engine::UiDrawWriter&) const override {}
};

TEST_F(TouchSurfaceTest, APressOnTheUiNeverReachesTheField) {
    BlockManager& field = BuildField({"8 9 10", "11 12 13", "14 15 16"}, {.withSwiper = true});
    AddMainCamera({0, -10, -10}, 6);
    // A panel in the middle of the screen, over the field's centre block.
    engine::RectTransform& hud = engine::CreateCanvas("Hud");
    engine::RectTransform& box = engine::CreateUiElement("Pause", hud);
    box.SetSizeDelta({200, 200});
    box.gameObject().AddComponent<Panel>();
    int began = 0;
    InputManager::Instance()
        ->OnTouchEnter()
        .Subscribe([&began](const engine::Unit&) { ++began; })
        .AddTo(field);

    Finger().Press(engine::Vec2{360, 640});  // on the panel
    Step(2);
    EXPECT_EQ(began, 0);
    EXPECT_FALSE(field.IsDrag());
    Finger().Release();
    Step(2);

    Finger().Press(engine::Vec3{1, -9, 0});  // a block clear of the panel
    Step(2);
    EXPECT_EQ(began, 1);
    EXPECT_TRUE(field.IsDrag());
    EXPECT_TRUE(At(1, -9).IsPickup);
    Finger().Release();
    Step(2);
    EXPECT_FALSE(field.IsDrag());
    EXPECT_FALSE(At(1, -9).IsPickup);
}

}  // namespace
}  // namespace Scripts::BlockSystem::testing
