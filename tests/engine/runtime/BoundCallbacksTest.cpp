// Callbacks bound to a scene object's destroy token, seen end to end through the
// engine: whatever they do, the object goes and everything bound to it ends.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/TransformTweens.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

class BoundCallbacksTest : public SceneFixture {};

Task<> Patrol(CancellationToken lifetime, Lines& log) {
    try {
        for (;;)
            co_await NextFrame();
    } catch (const OperationCanceledException&) {
        log.push_back(lifetime.IsCancellationRequested() ? "patrol canceled" : "wrong token");
        throw;
    }
}

// Pins: the throw escaped Engine::Tick from inside the destroy token's Cancel(), so the
// task bound after the tween was never cancelled, the object stayed alive and a second
// Destroy of it was ignored.
TEST_F(BoundCallbacksTest, AThrowingOnKillStillDestroysTheObjectAndCancelsItsTasks) {
    LogCapture capture;
    Lines log;
    GameObject& block = GameObject::Create("block");
    Ref<GameObject> ref = &block;
    Tween move = DoMove(block.transform(), {5, 0, 0}, 10.0f).OnKill([] {
        throw std::runtime_error("OnKill broke");
    });
    Task<> patrol = Patrol(block.GetCancellationTokenOnDestroy(), log);
    Step(2);

    World::Destroy(&block);
    EXPECT_NO_THROW(Step());
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::Find("block"), nullptr);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(log, Lines{"patrol canceled"});
    EXPECT_EQ(patrol.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(capture.Contains(LogType::Error, "OnKill broke"));

    // Destruction carries on normally afterwards.
    GameObject& next = GameObject::Create("next");
    Ref<GameObject> nextRef = &next;
    World::Destroy(ref.Get());  // already gone: nothing to do
    World::Destroy(&next);
    Step();
    EXPECT_FALSE(nextRef);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

struct Controller : Component {};

// Pins: SetLink replaced the transform's own link, so destroying the block left a
// tween writing to its freed transform.
TEST_F(BoundCallbacksTest, ATransformTweenStaysBoundToItsObjectWhateverElseItIsLinkedTo) {
    for (bool destroyBlock : {true, false}) {
        GameObject& block = GameObject::Create("block");
        GameObject& manager = GameObject::Create("manager");
        auto& controller = manager.AddComponent<Controller>();
        Tween move = DoMove(block.transform(), {0, -5, 0}, 1.0f).SetLink(controller);
        Step(5);
        World::Destroy(destroyBlock ? static_cast<Object*>(&block) : &controller);
        Step();
        EXPECT_FALSE(move.IsActive()) << (destroyBlock ? "block" : "controller") << " destroyed";
        Step(60);  // ASan watches for a write into the freed transform
        World::Reset();
    }
}

}  // namespace
}  // namespace engine::testing
