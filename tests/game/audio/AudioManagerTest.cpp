/*
 * Checks which sounds, haptics and mixer levels the audio manager produces, using recorders in
 * place of real devices. A request passes the volume check and the clip's repeat window, then
 * plays on a channel made once per clip or on a random channel of a bank with fixed pitches, while
 * a haptic goes through its own switch. The on/off switches live in PlayerPrefs and outlast a
 * manager; the Master volume belongs to the fixture's mixer and does too. Frames last 1/60 s, and
 * the tests step to either side of each time limit. Repeat windows and mutes follow real time,
 * single pulses follow game time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSetup.h"
#include "tests/game/audio/AudioFixture.h"

namespace Scripts::Services {
namespace {

using engine::AudioEvent;
using engine::HapticEvent;
using Kind = engine::AudioEvent::Kind;
// Compares false with everything, so a plain "not above zero" check does not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class AudioManagerTest : public testing::AudioFixture {
  protected:
    // Returns a copy of what has been recorded up to now, music included, so a test calls it again
    // after each new sound.
    std::vector<AudioEvent> Shots() { return sound().Sounds(); }
};

TEST_F(AudioManagerTest, PlayWithoutVolumeOrClipDoesNothingAndOpensNoWindow) {
    AudioManager& audio = Build();
    for (float volume : {0.0f, -0.5f}) {
        SCOPED_TRACE(volume);
        audio.Play(tone, 0.1f, volume, 1.0f, HapticType::Success);
    }
    audio.Play(nullptr, 0.1f, 1.0f, 1.0f, HapticType::Success);
    EXPECT_TRUE(Shots().empty());
    EXPECT_TRUE(haptics().empty());
    EXPECT_EQ(audio.LimitedClipCount(), 0) << "a silent request never opens a window";

    // The same clip with the same window directly after the silent requests: it plays because none
    // of them opened a window.
    audio.Play(tone, 0.1f, 0.8f, 1.1f, HapticType::Success);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].kind, Kind::OneShot);
    EXPECT_EQ(Shots()[0].channelName, "Ch_tone");
    EXPECT_FLOAT_EQ(Shots()[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(Shots()[0].pitch, 1.1f);
    EXPECT_THAT(haptics(), ::testing::ElementsAre(HapticEvent{HapticEvent::Kind::Pattern,
                                                              engine::Time::FrameCount(),
                                                              HapticType::Success, 0, 0}));
}

TEST_F(AudioManagerTest, RepeatsInsideTheWindowAreDroppedWithTheirHapticOnRealTime) {
    AudioManager& audio = Build();
    engine::Time::SetTimeScale(0.0f);  // the window runs on real time, even paused
    audio.Play(tone, 0.1f, 1.0f, 1.0f, HapticType::LightImpact);
    Step(3);  // 0.05 s
    audio.Play(tone, 0.1f, 1.0f, 1.0f, HapticType::LightImpact);
    audio.Play(other, 0.1f, 1.0f, 1.0f, HapticType::None);
    // One sound of each clip. The other clip came with no haptic, so only the first request left
    // one.
    EXPECT_EQ(Shots().size(), 2u) << "the repeat is dropped; another clip is not";
    EXPECT_EQ(haptics().size(), 1u);
    // One open window per clip; the dropped repeat adds none.
    EXPECT_EQ(audio.LimitedClipCount(), 2);
    // Seven frames in all are about 0.117 s, just past the limit of 0.1 s.
    Step(4);  // past 0.1 s since the first: the window is over
    audio.Play(tone, 0.1f, 1.0f, 1.0f, HapticType::LightImpact);
    EXPECT_EQ(Shots().size(), 3u);
    EXPECT_EQ(haptics().size(), 2u);
}

TEST_F(AudioManagerTest, ALimitOfZeroNeverLimits) {
    AudioManager& audio = Build();
    // Five rounds of two sounds in one frame give ten. Zero and a negative limit both skip the
    // window, so nothing is kept for the clip either.
    for (int i = 0; i < 5; ++i) {
        audio.Play(tone, 0.0f, 1.0f, 1.0f, HapticType::None);
        audio.PlayRandomConstPitch(tone, -1.0f, 1.0f, HapticType::None);
    }
    EXPECT_EQ(Shots().size(), 10u);
    EXPECT_EQ(audio.LimitedClipCount(), 0);
}

TEST_F(AudioManagerTest, NanVolumeAndPitchPlayAtTheDefaults) {
    AudioManager& audio = Build();
    // Both values have to be replaced before they reach the backend; here each becomes 1.
    audio.Play(tone, 0.0f, kNaN, kNaN, HapticType::None);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].volume, 1.0f);
    EXPECT_EQ(Shots()[0].pitch, 1.0f);
}

TEST_F(AudioManagerTest, SingleHapticKeepsPulsesApartInGameTime) {
    AudioManager& audio = Build();
    audio.SingleHaptic(1.0f);
    EXPECT_TRUE(haptics().empty()) << "within 0.025 s of the game's start";
    // Three frames are 0.05 s, twice the gap of 0.025 s that two pulses need.
    Step(3);
    audio.SingleHaptic(1.0f);
    audio.SingleHaptic(1.0f);
    EXPECT_EQ(haptics().size(), 1u) << "two in one frame: only the first pulses";
    Step(2);
    audio.SingleHaptic(1.0f);
    EXPECT_EQ(haptics().size(), 2u) << "1/30 s later";

    engine::Time::SetTimeScale(0.25f);
    Step(2);  // 1/30 s of real time is 1/120 s of game time
    audio.SingleHaptic(1.0f);
    EXPECT_EQ(haptics().size(), 2u) << "slowed, the same real gap falls inside the window";
    // Seven slowed frames add up to 7/240 s, about 0.029 s of game time, which is past the gap
    // again.
    Step(5);
    audio.SingleHaptic(1.0f);
    EXPECT_EQ(haptics().size(), 3u);
    EXPECT_EQ(haptics().back(), (HapticEvent{HapticEvent::Kind::Pulse, engine::Time::FrameCount(),
                                             HapticType::None, 8, 255}));
}

TEST_F(AudioManagerTest, PulseAmplitudeFollowsTheAndroidRule) {
    const struct {
        float power;
        int amplitude;
    } cases[] = {{1.5f, 255}, {-0.2f, 0},    {1.0f, 255}, {0.5f, 127},
                 {0.0f, 0},   {0.999f, 254}, {kNaN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        EXPECT_EQ(AudioManager::HapticAmplitude(c.power), c.amplitude);
    }
    AudioManager& audio = Build();
    // Moves past the quiet gap at the game's start; without it the pulse would be dropped for a
    // different reason.
    Step(3);
    audio.SingleHaptic(-0.2f);
    ASSERT_EQ(haptics().size(), 1u);
    // A power below zero still sends a pulse, with amplitude 0; it is not skipped.
    EXPECT_EQ(haptics()[0].amplitude, 0);
    EXPECT_EQ(haptics()[0].milliseconds, 8);
}

TEST_F(AudioManagerTest, SoundSwitchedOffStillPlaysUnderASilentMaster) {
    AudioManager& audio = Build();
    Step(60);
    EXPECT_EQ(MasterDecibels(), 0.0f) << "faded in at creation";
    audio.SetIsSoundActive(false);
    EXPECT_EQ(prefs().FlushCount(), 0u) << "the setter does not flush";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioManager::kSoundActiveKey), 0);
    // Applies the stored switch to the mixer; with a duration of 0 the level is reached without a
    // frame passing.
    audio.UpdateMute(0.0f);
    EXPECT_EQ(MasterDecibels(), -80.0f);
    audio.Play(tone, 0.0f, 1.0f, 1.0f, HapticType::None);
    ASSERT_EQ(Shots().size(), 1u) << "sound off never stops playback";
    EXPECT_EQ(Shots()[0].outputGain, 0.0f);
    // One second is longer than the fade at creation, so a fade that ignored the switch would show
    // up here.
    Step(60);
    EXPECT_EQ(MasterDecibels(), -80.0f);
}

TEST_F(AudioManagerTest, TheMasterFadesInOverHalfASecondAtCreationUnlessSoundIsOff) {
    Build();
    // A quarter of a second is halfway through the fade, so the level has to lie strictly between
    // its ends.
    Step(15);
    EXPECT_GT(MasterDecibels(), -80.0f);
    EXPECT_LT(MasterDecibels(), 0.0f);
    Step(20);
    EXPECT_EQ(MasterDecibels(), 0.0f);

    engine::PlayerPrefs::SetInt(AudioManager::kSoundActiveKey, 0);
    // The mixer outlives the manager and still stands at full level, so it is set back to silent
    // by hand, as it is when the game starts.
    mixer->SetFloat("MasterVolume", -80.0f);
    engine::Destroy(&AudioManager::Instance()->gameObject());
    // Lets the destruction take effect before a second manager is built.
    Step();
    Build();
    Step(40);
    EXPECT_EQ(MasterDecibels(), -80.0f);
}

TEST_F(AudioManagerTest, SwitchesReadGreaterThanZeroAsOnAndDefaultToOn) {
    AudioManager& audio = Build();
    EXPECT_TRUE(audio.IsSoundActive());
    EXPECT_TRUE(audio.IsHapticActive());
    const struct {
        // Anything above zero reads as on, so 2 is on and -1 is off, although the setter itself
        // writes 1 for on.
        int stored;
        bool on;
    } cases[] = {{1, true}, {2, true}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::SetInt(AudioManager::kHapticActiveKey, c.stored);
        EXPECT_EQ(audio.IsHapticActive(), c.on);
    }
    audio.SetIsHapticActive(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioManager::kHapticActiveKey), 1);
}

TEST_F(AudioManagerTest, HapticsSwitchedOffGateEveryHapticButNoSound) {
    AudioManager& audio = Build();
    audio.SetIsHapticActive(false);
    // Gets past the gap at the game's start, so that it is the switch which stops the single pulse
    // and not the gap.
    Step(3);
    audio.Play(tone, 0.0f, 1.0f, 1.0f, HapticType::HeavyImpact);
    audio.PlayRandomConstPitch(tone, 0.0f, 1.0f, HapticType::Warning);
    audio.Haptic(HapticType::Failure);
    audio.SingleHaptic(1.0f);
    EXPECT_EQ(Shots().size(), 2u);
    EXPECT_TRUE(haptics().empty());
    // Switched on again first, so the missing haptic below is due to its type and not to the
    // switch.
    audio.SetIsHapticActive(true);
    audio.Haptic(HapticType::None);
    EXPECT_TRUE(haptics().empty()) << "none is no haptic";
}

TEST_F(AudioManagerTest, PausingMusicThatNeverPlayedMakesAPausedSilentChannel) {
    AudioManager& audio = Build();
    // There is no channel for the clip yet; pausing makes one in the music group and leaves it
    // paused without a sound.
    audio.PauseBGM(tone);
    engine::AudioSource* channel = audio.ClipChannel(tone);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Name(), "Ch_tone");
    EXPECT_EQ(channel->OutputAudioMixerGroup().Name(), "BGM");
    EXPECT_TRUE(channel->IsPaused());
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_TRUE(Shots().empty());
    audio.StopBGM(other);
    EXPECT_NE(audio.ClipChannel(other), nullptr) << "stopping makes the channel too";
}

TEST_F(AudioManagerTest, MusicLoopsAtPitchOneAndItsOwnVolume) {
    AudioManager& audio = Build();
    audio.PlayBGM(tone, 0.0f);
    EXPECT_TRUE(Shots().empty());
    // Makes the clip's channel first, in the effects group and at pitch 1.4. The music below
    // reuses that channel and has to set its pitch back to 1.
    audio.Play(tone, 0.0f, 1.0f, 1.4f, HapticType::None);
    audio.PlayBGM(tone, 0.6f);
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].kind, Kind::Play);
    EXPECT_TRUE(shots[1].loop);
    EXPECT_EQ(shots[1].pitch, 1.0f);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.6f);
    EXPECT_EQ(audio.ClipChannel(tone)->OutputAudioMixerGroup().Name(), "SE")
        << "a channel keeps the group it was made with";
    // Two seconds are far longer than the 0.3 s clip, so it can still be playing only because it
    // loops.
    Step(120);
    EXPECT_TRUE(audio.ClipChannel(tone)->IsPlaying());
    audio.StopBGM(tone);
    EXPECT_FALSE(audio.ClipChannel(tone)->IsPlaying());

    // The other way round: music makes the channel, and the effect played afterwards does not move
    // it out of the music group.
    audio.PlayBGM(other, 1.0f);
    audio.Play(other, 0.0f, 1.0f, 1.0f, HapticType::None);
    EXPECT_EQ(audio.ClipChannel(other)->OutputAudioMixerGroup().Name(), "BGM");
}

TEST_F(AudioManagerTest, EachClipGetsOneChannelMadeOnce) {
    AudioManager& audio = Build();
    audio.Play(tone, 0.0f, 1.0f, 1.0f, HapticType::None);
    // Counted after the first play, which is the one that makes the channel.
    const std::size_t objects = engine::World::ObjectCount();
    for (int i = 0; i < 20; ++i)
        audio.Play(tone, 0.0f, 1.0f, 1.0f, HapticType::None);
    EXPECT_EQ(engine::World::ObjectCount(), objects) << "no channel per play";
    engine::AudioSource* channel = audio.ClipChannel(tone);
    EXPECT_EQ(channel->transform().Parent(), &audio.transform());
    // The clip already has a channel, so it is returned as it is and the group passed here is
    // ignored.
    EXPECT_EQ(audio.CreateChannel(tone, audio.bgmGroup), channel);
    EXPECT_EQ(audio.CreateChannel(nullptr, audio.bgmGroup), nullptr);
}

TEST_F(AudioManagerTest, PickupClipsUseTheirGroupThroughPlayButTheBanksThroughTheBank) {
    // Set before the manager wakes, as a scene builder would fill the list.
    AudioManager& audio = Build([this](AudioManager& m) { m.pickupClips = {tone}; });
    audio.Play(tone, 0.0f, 1.0f, 1.0f, HapticType::None);
    EXPECT_EQ(audio.ClipChannel(tone)->OutputAudioMixerGroup().Name(), "Pickup");
    audio.Play(other, 0.0f, 1.0f, 1.0f, HapticType::None);
    EXPECT_EQ(audio.ClipChannel(other)->OutputAudioMixerGroup().Name(), "SE");

    sound().Clear();
    audio.PlayRandomConstPitch(tone, 0.0f, 1.0f, HapticType::None);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_THAT(Shots()[0].channelName, ::testing::StartsWith("constPitchChannel_"));
    // The bank's channels are shared by all clips, so they cannot follow the group of the clip
    // that plays on them.
    for (const auto& channel : audio.PitchChannels())
        EXPECT_EQ(channel->OutputAudioMixerGroup().Name(), "SE");
}

TEST_F(AudioManagerTest, TheBankSpreadsItsPitchesEvenly) {
    AudioManager& audio = Build();
    const auto& bank = audio.PitchChannels();
    ASSERT_EQ(bank.size(), 10u);
    for (std::size_t i = 0; i < bank.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bank[i]->Name(), "constPitchChannel_" + std::to_string(i));
        // Ten pitches have nine gaps across a spread of 0.5, which makes each step 0.5 / 9 = 1/18:
        // the first channel is at 0.75 and the last at 1.25.
        EXPECT_NEAR(bank[i]->Pitch(), 0.75f + static_cast<float>(i) / 18.0f, 1e-6);
        EXPECT_EQ(bank[i]->transform().Parent(), &audio.transform());
    }
}

TEST_F(AudioManagerTest, BanksOfTwoThreeOneAndFewerChannels) {
    // The scale is the whole spread around 1, so 1.0 runs from 0.5 to 1.5. A count of one or less
    // gives a single channel at pitch 1, because dividing by the count minus one would have no
    // meaning there.
    const struct {
        int count;
        float scale;
        std::vector<float> pitches;
    } cases[] = {{2, 0.5f, {0.75f, 1.25f}},
                 {3, 1.0f, {0.5f, 1.0f, 1.5f}},
                 {1, 0.5f, {1.0f}},
                 {0, 0.5f, {1.0f}},
                 {-3, 0.5f, {1.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        AudioManager& audio = Build([&c](AudioManager& m) {
            m.constPitchDivideCount = c.count;
            m.constPitchScale = c.scale;
        });
        std::vector<float> pitches;
        for (const auto& channel : audio.PitchChannels())
            pitches.push_back(channel->Pitch());
        EXPECT_THAT(pitches, ::testing::Pointwise(::testing::FloatEq(), c.pitches));
        sound().Clear();
        audio.PlayRandomConstPitch(tone, 0.0f, 1.0f, HapticType::None);
        EXPECT_EQ(Shots().size(), 1u) << "the bank always has a channel to play on";
        // Each case builds its own bank, so the old manager has to be gone before the next one is
        // made.
        engine::Destroy(&audio.gameObject());
        Step();
    }
}

TEST_F(AudioManagerTest, WithTheBankGoneTheSoundIsSkippedButTheHapticFires) {
    AudioManager& audio = Build();
    // Takes the channels away while the manager lives on; the next random pick has to cope with an
    // empty bank.
    for (const auto& channel : audio.PitchChannels())
        engine::Destroy(&channel->gameObject());
    Step();
    audio.PlayRandomConstPitch(tone, 0.0f, 1.0f, HapticType::Selection);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(haptics().size(), 1u);
}

TEST_F(AudioManagerTest, TheRandomPickReachesEveryChannelOfTheBank) {
    AudioManager& audio = Build();
    engine::Random::SetSeed(7);
    std::set<std::string> used;
    // The limit of 0 keeps repeats in one frame from being dropped. If the picks are even, the
    // chance that 200 of them miss some channel is below one in a million, and the fixed seed
    // makes each run alike.
    for (int i = 0; i < 200; ++i)
        audio.PlayRandomConstPitch(tone, 0.0f, 0.5f, HapticType::None);
    for (const AudioEvent& e : Shots()) {
        used.insert(e.channelName);
        EXPECT_FLOAT_EQ(e.volume, 0.5f);
    }
    EXPECT_EQ(used.size(), 10u);
}

TEST_F(AudioManagerTest, AdsMuteAfterHalfASecondOfRealTimeAndTheManagerRestoresIt) {
    AudioManager& audio = Build();
    Step(40);
    ASSERT_EQ(MasterDecibels(), 0.0f);
    engine::Time::SetTimeScale(0.0f);  // an ad pauses the game
    audio.MuteForAds();
    // Short of the half second that the mute waits, so the level may not have moved yet.
    Step(24);  // 0.4 s
    EXPECT_EQ(MasterDecibels(), 0.0f);
    Step(45);  // 1.15 s
    EXPECT_EQ(MasterDecibels(), -80.0f);
    // The time scale is still 0, so this fade has to run on real time too; 40 frames are about
    // 0.67 s and cover its 0.5 s.
    audio.UpdateMute(0.5f);
    Step(40);
    EXPECT_EQ(MasterDecibels(), 0.0f);

    audio.MuteForAds();
    // Destroyed while the mute is still waiting. A delay that outlived its manager would silence
    // the mixer with nobody left to restore it.
    engine::Destroy(&audio.gameObject());
    Step(90);
    EXPECT_EQ(MasterDecibels(), 0.0f) << "the delayed mute died with the manager";
}

TEST_F(AudioManagerTest, TheGameRunsOnWhenTheSoundDeviceIsGone) {
    engine::LogCapture log;
    AudioManager& audio = Build();
    sound().SetDeviceConnected(false);
    for (int i = 0; i < 30; ++i) {
        audio.Play(tone, 0.025f, 1.0f, 1.0f, HapticType::None);
        audio.PlayBGM(other, 0.5f);
        Step();
    }
    // Sixty requests go out in the loop and the lost device is reported once, not per sound.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    // The requests still reach the recorder, so playback goes on without a device and does not
    // stop.
    EXPECT_FALSE(Shots().empty());
}

TEST_F(AudioManagerTest, TheSceneSetUpRoutesThroughTheGameMixer) {
    engine::World::SuspendAwakening();
    // Added while awakening is held back, so the groups and clips are in place when the manager
    // wakes and builds its bank.
    AudioManager& audio = AddAudioManager(engine::GameObject::Create("AudioManager"));
    engine::World::ResumeAwakening();
    EXPECT_EQ(audio.defaultGroup.Name(), "SE");
    EXPECT_EQ(audio.pickupGroup.Name(), "Pickup");
    EXPECT_EQ(audio.bgmGroup.Name(), "BGM");
    ASSERT_TRUE(audio.master);
    // The manager has to drive the very mixer that loading by name returns; a copy of its own
    // would leave the game's levels untouched.
    EXPECT_EQ(audio.master->Mixer(), engine::AudioMixer::Load(kMainMixer));
    EXPECT_EQ(audio.pickupClips.size(), 2u);
    EXPECT_EQ(AudioManager::Instance()->PitchChannels().size(), 10u);
}

}  // namespace
}  // namespace Scripts::Services
