// Phase hooks added and removed from anywhere, hooks included.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

class PhaseHookTest : public SceneFixture {};

// Pins: adding a hook from a hook grew the list under the loop that was running it (a
// use-after-free of the running hook's closure).
TEST_F(PhaseHookTest, HooksAddedFromAHookRunFromTheNextFrameAndTheRunningOneStaysPut) {
    std::vector<int> ran;
    std::string seenByAdder;
    bool added = false;
    engine().AddPhaseHook(FramePhase::Input, [&, tag = std::string("the adder's own capture")] {
        if (!added) {
            added = true;
            for (int i = 0; i < 100; ++i)
                engine().AddPhaseHook(FramePhase::Input, [&ran, i] { ran.push_back(i); });
        }
        seenByAdder = tag;  // read after the list grew
    });
    Step();
    EXPECT_TRUE(ran.empty()) << "hooks added while hooks run wait for the next time";
    EXPECT_EQ(seenByAdder, "the adder's own capture");
    Step();
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_EQ(ran.front(), 0);
    EXPECT_EQ(ran.back(), 99);
}

// What a subsystem outside the scene graph does: hook in when it starts, out when it
// shuts down.
class Subsystem {
  public:
    Subsystem(Engine& engine, FramePhase phase, std::vector<std::string>& log, std::string name)
        : engine_(engine), id_(engine.AddPhaseHook(phase, [&log, name] { log.push_back(name); })) {}
    ~Subsystem() { engine_.RemovePhaseHook(id_); }
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;

  private:
    Engine& engine_;
    PhaseHookId id_;
};

TEST_F(PhaseHookTest, ARemovedHookNeverRunsAgainWhereverItIsRemovedFrom) {
    std::vector<std::string> log;
    auto camera = std::make_unique<Subsystem>(engine(), FramePhase::Camera, log, "camera");
    auto render = std::make_unique<Subsystem>(engine(), FramePhase::Render, log, "render");
    // Shuts the renderer down from the camera phase, before the renderer's turn.
    PhaseHookId shutter = engine().AddPhaseHook(FramePhase::Camera, [&] { render.reset(); });
    // Shuts itself down from inside its own hook.
    PhaseHookId self{};
    self = engine().AddPhaseHook(FramePhase::Input, [&] {
        log.push_back("input");
        engine().RemovePhaseHook(self);
    });
    EXPECT_NE(shutter, self);

    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"input", "camera"}));
    log.clear();
    camera.reset();
    engine().RemovePhaseHook(shutter);
    engine().RemovePhaseHook(shutter);  // twice, or an unknown id: nothing happens
    engine().RemovePhaseHook(PhaseHookId{12345});
    Step(3);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine::testing
