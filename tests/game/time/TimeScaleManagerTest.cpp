/*
 * Drives the time scale manager inside a booted scene and reads the result from the engine's
 * global time scale. Slowdowns come from timed hit stops or named entries; the slowest one counts,
 * multiplied by a rate that pauses the game at 0. Tests step real time in small frames, because
 * hit stops must run out even while game time stands still.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/time/TimeScaleManager.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Player {
namespace {

// Real seconds per frame: short enough that a 0.1 s stop ends within a frame or two.
constexpr double kRealFrame = 0.01;

class TimeScaleManagerTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The scene has to be registered before Boot can load it, and its setup creates the
        // manager. Loading the scene again runs the same setup and makes a new one.
        engine::SceneRegistry::Register("BlockScene",
                                        [] { VelmoraKit::Common::AddManager<TimeScaleManager>(); });
        engine().Boot("BlockScene");
    }
    // Looks the manager up on each call, so after a reload it gives the new one. It must not be
    // called before a scene has made a manager.
    TimeScaleManager& Manager() { return *TimeScaleManager::Instance(); }
    // Advances real time by `seconds` in small frames.
    void RunReal(double seconds) { Step(static_cast<int>(seconds / kRealFrame + 0.5), kRealFrame); }
};

TEST_F(TimeScaleManagerTest, OverlappingHitStopsTheSlowestWinsThenTheNextSlowest) {
    std::vector<const char*> done;
    Manager().HitStop(1.0f, 0.1f, [&] { done.push_back("long"); });
    Manager().HitStop(0.5f, 0.025f, [&] { done.push_back("short"); });
    // The slowest stop counts alone; multiplying the two would give 0.0025.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.025f);

    RunReal(0.6);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f) << "the 0.025 stop is over";
    EXPECT_EQ(done, (std::vector<const char*>{"short"}));

    RunReal(0.5);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(done, (std::vector<const char*>{"short", "long"}));
    EXPECT_EQ(Manager().ActiveStateCount(), 0u);
    EXPECT_EQ(Manager().RunningHitStopCount(), 0u);
}

TEST_F(TimeScaleManagerTest, RateMultipliesTheSlowestAndZeroFreezesRunningTimersOnly) {
    Manager().HitStop(0.2f, 0.1f);
    Manager().SetTimeScaleRate(0.5f);
    // 0.1 from the stop times the rate 0.5.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.05f);

    Manager().SetTimeScaleRate(0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // Started during the pause: its timer runs at speed 1.
    bool pausedStopDone = false;
    Manager().HitStop(0.3f, 0.5f, [&] { pausedStopDone = true; });
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f) << "rate 0 wins over any slowdown";

    RunReal(1.0);
    EXPECT_TRUE(pausedStopDone);
    EXPECT_EQ(Manager().RunningHitStopCount(), 1u) << "the frozen 0.2 s stop has not advanced";

    Manager().SetTimeScaleRate(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    // The stop still has its 0.2 s to run, as the pause used up none of it, so 0.3 s is enough to
    // end it.
    RunReal(0.3);
    EXPECT_EQ(Manager().RunningHitStopCount(), 0u);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeScaleManagerTest, HitStopCountsRealTimeWhateverTheScale) {
    bool done = false;
    Manager().HitStop(0.1f, 0.0f, [&] { done = true; });
    RunReal(0.05);
    EXPECT_FALSE(done);
    // 0.11 s in total, one frame past the end, which leaves room for rounding in the summed frame
    // times.
    RunReal(0.06);
    EXPECT_TRUE(done) << "a time scale of 0 must not stretch the stop";
}

TEST_F(TimeScaleManagerTest, AnActionMayStartTheNextHitStop) {
    int chained = 0;
    // The action adds a stop while the manager is still dealing with the one that ended. The new
    // stop must survive that and get its full 0.1 s: it is running at 0.12 s and over by 0.24 s.
    Manager().HitStop(0.1f, 0.1f, [&] { Manager().HitStop(0.1f, 0.2f, [&] { ++chained; }); });
    RunReal(0.12);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    EXPECT_EQ(Manager().RunningHitStopCount(), 1u);
    RunReal(0.12);
    EXPECT_EQ(chained, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeScaleManagerTest, NamedSlowdownsKeepOneStatePerKey) {
    Manager().RemoveTimeScale("never added");
    EXPECT_EQ(Manager().ActiveStateCount(), 0u);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    Manager().AddTimeScale("slow", 0.5f);
    Manager().AddTimeScale("slow", 0.25f);
    // The scale would be 0.25 with two entries as well; the count, and the return to 1 after a
    // single removal, show that the second call replaced the first.
    EXPECT_EQ(Manager().ActiveStateCount(), 1u);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
    Manager().RemoveTimeScale("slow");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeScaleManagerTest, UnusableScalesAndRatesAreRefusedWithAWarning) {
    engine::LogCapture log;
    Manager().SetTimeScaleRate(-1);
    EXPECT_FLOAT_EQ(Manager().TimeScaleRate(), 1.0f);
    // Comparisons with NaN are false, so it could upset a search for the slowest scale. It counts
    // as 0 and still ends after its 0.1 s.
    Manager().HitStop(0.1f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f) << "a broken scale stops, it does not poison";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
    RunReal(0.12);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeScaleManagerTest, ASceneReloadDuringAHitStopLeavesTheGameAtFullSpeed) {
    Manager().HitStop(1.0f, 0.1f);
    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<TimeScaleManager> old = &Manager();
    engine::SceneManager::LoadSceneAsync("BlockScene");
    // Long enough for the load to finish but far short of the 1 s stop, so full speed afterwards
    // cannot come from the stop running out.
    RunReal(0.05);
    EXPECT_FALSE(old) << "the old scene's manager is gone";
    EXPECT_NE(TimeScaleManager::Instance(), nullptr) << "the new scene made its own";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Scripts::Player
