// Counts heap allocations around the calls the renderer and the event system make every
// frame. Its own program: it links the counting operator new.

#include <gtest/gtest.h>

#include "engine/ui/UiRaycast.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SampleHud.h"

namespace engine::testing {
namespace {

// The benchmark's HUD (bench/UiBench.cpp), so both measure the same scene.
class UiAllocationTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        BuildSampleHud();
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
