/*
 * Follows haptic feedback from named patterns, through the schedule that releases their pulses in
 * time, to the backends that record or rumble. The schedule is given its clock as an argument, so
 * its test needs no waiting. Haptics is the shared front that filters and clamps requests before
 * the installed backend gets them, and the recording backend makes the outcome visible.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/haptics/HapticSchedule.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/haptics/SdlRumbleBackend.h"

namespace engine {
namespace {

TEST(HapticPatternTest, EveryNamedPatternPlaysPulsesLongEnoughToFeelInOrder) {
    for (int v = 0; v <= 8; ++v) {
        const auto type = static_cast<HapticType>(v);
        SCOPED_TRACE(HapticTypeName(type));
        const auto pulses = HapticPatternPulses(type);
        ASSERT_FALSE(pulses.empty());
        // Starting at -1 lets the first pulse have a delay of 0, while each later one must start
        // strictly after the one before.
        int last = -1;
        for (const HapticPulse& p : pulses) {
            EXPECT_GE(p.milliseconds, SdlRumbleBackend::kMinimumRumbleMs);
            EXPECT_GT(p.delayMilliseconds, last);
            // Either strength may be zero, but not both, or the pulse could not be felt.
            EXPECT_GT(p.low + p.high, 0.0f);
            EXPECT_LE(std::max(p.low, p.high), 1.0f);
            last = p.delayMilliseconds;
        }
    }
    EXPECT_TRUE(HapticPatternPulses(HapticType::None).empty());
    EXPECT_TRUE(HapticPatternPulses(static_cast<HapticType>(42)).empty());
    EXPECT_GT(HapticPatternPulses(HapticType::Failure).size(),
              HapticPatternPulses(HapticType::Success).size());
}

TEST(HapticScheduleTest, PulsesComeDueInTimeAndANewStartReplacesTheRest) {
    HapticSchedule schedule;
    std::vector<int> played;
    // Notes only the delay of each pulse, which is enough to tell the pulses of one pattern apart.
    auto play = [&played](const HapticPulse& p) { played.push_back(p.delayMilliseconds); };
    schedule.StartPattern(HapticType::Failure, 10.0);
    schedule.Run(10.0, play);
    EXPECT_THAT(played, ::testing::ElementsAre(0));
    // Start times are in seconds and delays in milliseconds: 0.2 s after the start the pulse at
    // 150 is due, and the first is not played again.
    schedule.Run(10.2, play);
    EXPECT_THAT(played, ::testing::ElementsAre(0, 150));
    // Starts before the pattern's third pulse has come due. The 0 that ends the list below is this
    // pulse's own delay.
    schedule.StartPulse({0, 0.5f, 0.5f, 8}, 10.25);
    schedule.Run(11.0, play);
    EXPECT_THAT(played, ::testing::ElementsAre(0, 150, 0)) << "the failure's third pulse is gone";
    EXPECT_TRUE(schedule.Empty());
}

TEST(HapticsTest, NoneIsIgnoredAndPulsesAreClampedAndRecordedWithTheirFrame) {
    ScopedHapticBackend scoped;
    // The scoped backend has to be in place first, since the recorder is fetched from Haptics and
    // stays valid only as long as it is installed.
    auto& recorder = *Haptics::BackendAs<RecordingHapticBackend>();
    Haptics::Play(HapticType::None);
    Haptics::Play(static_cast<HapticType>(-1));
    Haptics::Play(HapticType::RigidImpact);
    Haptics::Pulse(8, 300);
    Haptics::Pulse(-5, -5);
    // Limits are 0 to 5000 milliseconds and 0 to 255 strength: 300 becomes 255, 9000 becomes 5000
    // and both -5 become 0. A pulse clamped to nothing is still recorded.
    Haptics::Pulse(9000, 100);
    using K = HapticEvent::Kind;
    EXPECT_THAT(recorder.Events(),
                ::testing::ElementsAre(HapticEvent{K::Pattern, 0, HapticType::RigidImpact, 0, 0},
                                       HapticEvent{K::Pulse, 0, HapticType::None, 8, 255},
                                       HapticEvent{K::Pulse, 0, HapticType::None, 0, 0},
                                       HapticEvent{K::Pulse, 0, HapticType::None, 5000, 100}));
}

// Pins the recorder growing without end over a long headless run (and allocating as it
// grew): past its capacity it keeps the latest events, in order, and counts the rest.
TEST(HapticsTest, TheRecorderKeepsItsLatestEventsInTheRoomItMadeUpFront) {
    RecordingHapticBackend recorder;
    // Taken before the first event, so a later reallocation would show as a different address.
    const auto* room = recorder.Events().data();
    const int total = static_cast<int>(RecordingHapticBackend::kCapacity) * 2 + 7;
    for (int i = 0; i < total; ++i)
        recorder.Pulse(i, 1);
    const auto& events = recorder.Events();
    // Must stop the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_LE(events.size(), RecordingHapticBackend::kCapacity);
    EXPECT_EQ(events.data(), room) << "the list never moved to a bigger block";
    EXPECT_EQ(events.back().milliseconds, total - 1);
    EXPECT_EQ(recorder.Dropped() + events.size(), static_cast<std::size_t>(total));
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_EQ(events[i].milliseconds, events[i - 1].milliseconds + 1);
    recorder.Clear();
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(recorder.Dropped(), 0u);
}

TEST(SdlRumbleBackendTest, WithoutAControllerEveryCallIsSilentlyNothing) {
    LogCapture log;
    SdlRumbleBackend rumble;
    // The test relies on this: with a controller attached it would fail here.
    EXPECT_FALSE(rumble.HasController()) << "no controller on the test machine";
    rumble.PlayPattern(HapticType::HeavyImpact);
    rumble.Pulse(8, 255);
    rumble.Pulse(8, 0);
    for (int i = 0; i < 5; ++i)
        rumble.Update();
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace engine
