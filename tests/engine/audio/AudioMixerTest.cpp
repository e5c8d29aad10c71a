/*
 * Checks the mixer's arithmetic, its limits, what it reports to the audio backend and how it
 * rejects bad settings. Most tests build a small mixer from settings in code, change a level
 * through an exposed parameter, then read the result through a group. A group's gain combines its
 * own level with those of its ancestors, so one write to the root is seen by every group below it.
 * The last test loads the mixer shipped with the assets instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/resources/AssetError.h"

namespace engine {
namespace {

// One root with two children. An empty parent marks the root, and a parent is listed before its
// children because Create refuses any other order. BGM has no exposed parameter, which lets a test
// try to change a group that exists but cannot be reached.
AudioMixerSettings TwoLevels() {
    AudioMixerSettings s;
    s.groups = {{"Master", "", 0.0f}, {"SE", "Master", -6.0f}, {"BGM", "Master", 0.0f}};
    s.exposedParameters = {{"MasterVolume", "Master"}, {"SEVolume", "SE"}};
    return s;
}

TEST(AudioMixerTest, GroupGainMultipliesDownTheTreeAndMinus80IsSilence) {
    auto mixer = AudioMixer::Create("test", TwoLevels());
    AudioMixerGroup se = mixer->FindGroup("SE");
    AudioMixerGroup bgm = mixer->FindGroup("BGM");
    ASSERT_TRUE(se);
    EXPECT_EQ(se.Name(), "SE");
    // -6 dB is 10^(-6/20), about 0.5012, and the root at 0 dB multiplies it by 1.
    EXPECT_NEAR(se.Gain(), 0.5012f, 1e-4);
    EXPECT_FLOAT_EQ(bgm.Gain(), 1.0f);

    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -20.0f));
    // Decibels add where gains multiply: -20 and -6 make -26 dB, or 0.1 times 0.5012. The group
    // handle was fetched before the write, so it reads the mixer's current levels.
    EXPECT_NEAR(se.Gain(), 0.05012f, 1e-5) << "-20 dB above -6 dB";
    EXPECT_NEAR(bgm.Gain(), 0.1f, 1e-6);

    mixer->SetFloat("MasterVolume", -80.0f);
    // Plain conversion of -86 dB would give about 0.00005, so the exact comparison with zero shows
    // that -80 is treated as off.
    EXPECT_EQ(se.Gain(), 0.0f) << "the floor is silence, not a whisper";
    EXPECT_EQ(bgm.Gain(), 0.0f);
    EXPECT_FALSE(mixer->FindGroup("Nope"));
    EXPECT_EQ(AudioMixerGroup().Gain(), 1.0f) << "no group: straight to the output";
}

TEST(AudioMixerTest, ValuesAreClampedAndNanIsZeroDecibels) {
    auto mixer = AudioMixer::Create("test", TwoLevels());
    // Levels are held between -80 and 20. NaN needs its own case because it compares false with
    // both limits, so a range check alone would not catch it.
    const struct {
        float set;
        float read;
    } cases[] = {{-12.5f, -12.5f},
                 {35.0f, 20.0f},
                 {-200.0f, -80.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {-std::numeric_limits<float>::infinity(), -80.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(mixer->SetFloat("SEVolume", c.set));
        EXPECT_EQ(mixer->GetFloat("SEVolume"), c.read);
    }
}

TEST(AudioMixerTest, UnexposedParameterChangesNothing) {
    auto mixer = AudioMixer::Create("test", TwoLevels());
    // The group exists, but writes go by parameter name, so this one is refused and the gain stays
    // at 1.
    EXPECT_FALSE(mixer->SetFloat("BGMVolume", -80.0f));
    EXPECT_EQ(mixer->GetFloat("BGMVolume"), std::nullopt);
    EXPECT_FLOAT_EQ(mixer->FindGroup("BGM").Gain(), 1.0f);
}

TEST(AudioMixerTest, EveryWriteIsRecordedWithItsMixerAndParameter) {
    // Installed before the write, since the recorder sees only what happens while it is the
    // current backend.
    ScopedAudioBackend scoped(std::make_unique<RecordingAudioBackend>());
    auto& recorder = dynamic_cast<RecordingAudioBackend&>(scoped.Backend());
    auto mixer = AudioMixer::Create("Main", TwoLevels());
    mixer->SetFloat("MasterVolume", -40.0f);
    // A refused write must not reach the backend, which is why one event is expected from two
    // calls.
    mixer->SetFloat("Unknown", -40.0f);
    auto writes = recorder.EventsOf(AudioEvent::Kind::Mixer);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].mixer, "Main");
    EXPECT_EQ(writes[0].parameter, "MasterVolume");
    EXPECT_EQ(writes[0].decibels, -40.0f);
}

TEST(AudioMixerTest, BrokenSettingsNameTheFieldAtFault) {
    // Each message is matched as a substring, and its index counts from zero: in "parent later"
    // the entry at fault is B, the second group, so the text says groups[1].
    const struct {
        const char* what;
        AudioMixerSettings settings;
        const char* message;
    } cases[] = {
        {"no groups", {}, "groups: needs at least one group"},
        {"twice", {{{"A", "", 0}, {"A", "A", 0}}, {}}, "groups[1].name: \"A\" is used twice"},
        {"parent later",
         {{{"A", "", 0}, {"B", "C", 0}, {"C", "A", 0}}, {}},
         "groups[1].parent: \"C\" is not a group listed before"},
        {"second root", {{{"A", "", 0}, {"B", "", 0}}, {}}, "groups[1].parent"},
        {"parameter", {{{"A", "", 0}}, {{"V", "Z"}}}, "exposedParameters[0].group: \"Z\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AudioMixer::Create("bad", c.settings);
            // Reached only when Create accepts the settings instead of throwing.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("audio mixer bad: "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
    }
}

TEST(AudioMixerTest, ShippedMainMixerStartsSilentAndExposesTheMaster) {
    auto mixer = AudioMixer::Load("MainMixer");
    // Both calls must return the same object, so a level changed through one is seen by whoever
    // holds the other.
    EXPECT_EQ(mixer, AudioMixer::Load("MainMixer")) << "one mixer for every scene";
    EXPECT_THAT(mixer->GroupNames(), ::testing::ElementsAre("Master", "SE", "Pickup", "BGM"));
    EXPECT_EQ(mixer->GetFloat("MasterVolume"), -80.0f);
    EXPECT_TRUE(mixer->IsExposed("SEVolume"));
    EXPECT_TRUE(mixer->IsExposed("BGMVolume"));
}

}  // namespace
}  // namespace engine
