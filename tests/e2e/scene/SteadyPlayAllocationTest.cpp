// Steady play asks nothing of the heap: once a level of the real game scene has run for a
// while (its blocks, texts and flights made and pooled, its lists grown), every frame, the
// busy ones with strikes, breaks, spawns and floating texts included, allocates nothing.
// Counts the global operator new; the engine's small blocks (recycled lists in a release
// build) come from malloc in sanitizer builds and are not counted here.

#include <gtest/gtest.h>

#include "engine/input/ScriptedPointer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/scenes/GameScenes.h"
#include "tests/e2e/scene/GameSceneFixture.h"
#include "tests/support/CountingAllocator.h"

namespace Scenes::testing {
namespace {

using Main::Scripts::System::SceneProgressManager;

class SteadyPlayAllocationTest : public GameSceneFixture,
                                 public ::testing::WithParamInterface<int> {};

// Pins what busy frames took from the heap: a burst of breaks of a kind not heard yet
// renting a channel, each hint search's coroutine frames, linked source and answer list
// and its finger loop's restart (levels 1-10), the first "+n" text or heart loss growing
// a list, and a level with a crushing ceiling running out of pooled blocks.
TEST_P(SteadyPlayAllocationTest, AFrameOfPlayAllocatesNothingOnceWarm) {
    engine::PlayerPrefs::SetInt(SceneProgressManager::kCurrentLevelKey, GetParam());
    engine().Boot(kGameScene);
    Step(10);
    Finger().Press(engine::Vec2{360, 640});
    Step(2);
    Finger().Release();
    Step(600);  // warm: the pools and lists hold a busy frame's worth
    for (int frame = 0; frame < 600; ++frame) {
        const long made = engine::testing::AllocationsDuring([&] { Step(); });
        ASSERT_EQ(made, 0) << "frame " << frame << " after the warm-up";
    }
}

// Level 5: no damaging ceiling yet; level 12: a descending ceiling that crushes rows.
INSTANTIATE_TEST_SUITE_P(Levels, SteadyPlayAllocationTest, ::testing::Values(5, 12));

}  // namespace
}  // namespace Scenes::testing
