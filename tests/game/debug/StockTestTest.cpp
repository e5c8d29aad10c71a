// The stock stepper in its own scene, pressed through the finger as a tester would.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/camera/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/debug/StockTest.h"
#include "game/scenes/StockTestScene.h"
#include "tests/support/SceneFixture.h"

namespace Main::Scripts::Debug {
namespace {

// Boots the stock scene for each test and steps two frames, so the button and the slots are ready
// before the first press.
class StockTestTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::SetSize(720, 1280);
        Scenes::RegisterStockTestScene();
        engine().Boot(Scenes::kStockTestScene);
        Step(2);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine::Screen::Reset();
    }
    // The Stock button sits 160 units below the middle of the 720 x 1280 screen.
    void PressStock() {
        // Screen y grows upwards, so 160 below the middle is 640 - 160 = 480.
        Finger().Press(engine::Vec2{360, 640 - 160});
        // The finger stays down for two frames so that the press is seen before the release. The
        // 20 frames after it give the slot animators time to reach their new state.
        Step(2);
        Finger().Release();
        Step(20);
    }
    // Which slots are lit, in order.
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (int i = 1; i <= Scenes::kStockSlots; ++i) {
            const auto* slot = engine::World::Find("Stock" + std::to_string(i));
            // A slot that cannot be found counts as unlit, so a wrong object name fails the
            // comparison without a null being dereferenced.
            lit.push_back(slot && slot->GetComponent<engine::Animator>()->IsInState("Stocked"));
        }
        return lit;
    }
};

TEST_F(StockTestTest, EachPressLightsTheNextSlotAndTheFourthDimsAllThree) {
    using ::testing::ElementsAre;
    EXPECT_THAT(Lit(), ElementsAre(false, false, false));
    PressStock();
    EXPECT_THAT(Lit(), ElementsAre(true, false, false));
    PressStock();
    PressStock();
    EXPECT_THAT(Lit(), ElementsAre(true, true, true));
    // Three presses have used up the slots, so this one lights nothing; it dims all three and
    // returns the index to 0.
    PressStock();
    EXPECT_THAT(Lit(), ElementsAre(false, false, false)) << "the fourth press resets all three";
    EXPECT_EQ(engine::World::FindObjectOfType<StockTest>()->index, 0);
    PressStock();
    EXPECT_THAT(Lit(), ElementsAre(true, false, false)) << "the fifth lights the first again";
}

TEST_F(StockTestTest, AnIndexSetOutOfRangeNeverReadsOutsideTheList) {
    StockTest& stepper = *engine::World::FindObjectOfType<StockTest>();
    // A negative index acts like 0: the trigger takes the first slot and moves on to 1.
    stepper.index = -4;
    stepper.AnimatorTrigger();
    EXPECT_EQ(stepper.index, 1);
    // An index past the end acts like the fourth press and goes back to 0.
    stepper.index = 99;
    stepper.AnimatorTrigger();
    EXPECT_EQ(stepper.index, 0);
}

}  // namespace
}  // namespace Main::Scripts::Debug
