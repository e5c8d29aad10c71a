// The order of one frame, the promise every subsystem builds on.

#include <gmock/gmock.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/TweenFactory.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

// Writes a journal entry from each callback, from a coroutine and from a tween, so the order of
// the entries is the order in which the engine ran them.
class Probe : public Component {
  public:
    explicit Probe(Journal& journal) : journal_(journal) {}

    void Start() override {
        journal_.push_back("Start");
        Resume().Forget();
        // The 100 second duration keeps the tween running, and so calling OnUpdate, through every
        // frame these tests step.
        To<float>(
            *this, [this] { return value_; }, [this](float v) { value_ = v; }, 1.0f, 100.0f)
            .OnUpdate([this] { journal_.push_back("tween"); });
    }
    void FixedUpdate() override { journal_.push_back("FixedUpdate"); }
    void Update() override { journal_.push_back("Update"); }
    void LateUpdate() override { journal_.push_back("LateUpdate"); }
    void OnApplicationPause(bool paused) override {
        journal_.push_back(paused ? "paused" : "resumed");
    }
    void OnDestroy() override { journal_.push_back("OnDestroy"); }

  private:
    // Waits before each entry, so it first logs when the scheduler resumes it, not during Start.
    Task<> Resume() {
        for (;;) {
            co_await NextFrame();
            journal_.push_back("task");
        }
    }
    // Must outlive the probe, since OnDestroy still writes to it.
    Journal& journal_;
    float value_ = 0;
};

class FrameOrderTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The hooks log the phases that have no component callback, into the same journal the
        // probe uses.
        engine().AddPhaseHook(FramePhase::Input, [this] { journal.push_back("input"); });
        engine().AddPhaseHook(FramePhase::Physics, [this] { journal.push_back("physics"); });
        engine().AddPhaseHook(FramePhase::Camera, [this] { journal.push_back("camera"); });
        engine().AddPhaseHook(FramePhase::Render, [this] { journal.push_back("render"); });
    }
    Journal journal;
};

TEST_F(FrameOrderTest, OneFrameRunsItsPhasesInOrder) {
    auto& probe = GameObject::Create("probe").AddComponent<Probe>(journal);
    Step(1, 0.0);  // starts the probe; no fixed step in a zero-length frame
    journal.clear();

    // Requested before the frame, yet the probe still gets all its callbacks and OnDestroy comes
    // last: destruction waits for the end of the frame.
    World::Destroy(&probe.gameObject());
    // Long enough for exactly one fixed step, hence a single FixedUpdate and physics entry.
    Step(1, 0.02);
    EXPECT_THAT(journal,
                ::testing::ElementsAre("input", "FixedUpdate", "physics", "Update", "task", "tween",
                                       "LateUpdate", "camera", "render", "OnDestroy"));
}

TEST_F(FrameOrderTest, PauseReachesComponentsAndQuitSavesThePreferences) {
    ScopedMemoryPlayerPrefs prefs;
    GameObject::Create("probe").AddComponent<Probe>(journal);
    Step();
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(true);  // no change, no call
    engine().SetApplicationPaused(false);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "paused"), 1);
    // No frame runs after the resume, so its entry is still the last one.
    EXPECT_EQ(journal.back(), "resumed");

    PlayerPrefs::SetInt("CurrentLevel", 4);
    // Counted after SetInt and just before Quit, so the difference of one belongs to Quit alone.
    std::size_t before = prefs.Store().FlushCount();
    engine().Quit();
    EXPECT_EQ(prefs.Store().FlushCount(), before + 1);
    EXPECT_EQ(prefs.Store().SavedValues().count("CurrentLevel"), 1u);
}

}  // namespace
}  // namespace engine::testing
