/*
 * Tests volume control over an engine mixer: setting a volume, reading it back and fading it over
 * time. Linear volumes from 0 to 1 go in, the mixer holds decibels, and the pairs sent on the
 * change stream are collected in a list. Fades advance only as the tests step frames, so the
 * choice and number of steps decide how far each one gets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/time/Time.h"
#include "tests/game/audio/AudioFixture.h"

namespace Scripts::Services {
namespace {

using Change = AudioMixerManager::VolumeChange;

class AudioMixerManagerTest : public testing::AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        engine::AudioMixerSettings settings = testing::GameLikeMixer();
        settings.groups[0].volume = 0.0f;
        mixer = engine::AudioMixer::Create("m", settings);
        access = &engine::GameObject::Create("Mixer").AddComponent<AudioMixerManager>();
        access->SetMixer(mixer);
        // Collects the published pairs in order and notes when the stream completes; the handle is
        // kept in a field so the subscription lasts for the test.
        subscription = access->OnVolumeChanged().Subscribe(
            [this](const Change& c) { published.push_back(c); }, [this] { closed = true; });
    }

    AudioMixerManager* access = nullptr;
    engine::Disposable subscription;
    std::vector<Change> published;
    bool closed = false;
};

TEST_F(AudioMixerManagerTest, SetVolumeClampsWritesDecibelsAndPublishes) {
    // The scale is straight in decibels, 80 * linear - 80, so 0.5 gives -40 and 0.25 gives -60.
    // Out-of-range input is clamped first, and NaN counts as full volume.
    const struct {
        float linear;
        float decibels;
        float published;
    } cases[] = {{1.7f, 0.0f, 1.0f},
                 {-0.3f, -80.0f, 0.0f},
                 {0.5f, -40.0f, 0.5f},
                 {0.25f, -60.0f, 0.25f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linear);
        access->SetVolume("MasterVolume", c.linear);
        EXPECT_EQ(MasterDecibels(), c.decibels);
        // No frame is stepped after SetVolume, so the pair has to be published within the call,
        // with the clamped value.
        EXPECT_EQ(published.back(), (Change{"MasterVolume", c.published}));
    }
}

TEST_F(AudioMixerManagerTest, ReadsDecibelsBackAsLinearAndUnexposedAsOne) {
    // Written straight to the mixer, so GetVolume has to read the mixer's current value: (-20 +
    // 80) / 80 = 0.75.
    mixer->SetFloat("MasterVolume", -20.0f);
    EXPECT_FLOAT_EQ(access->GetVolume("MasterVolume"), 0.75f);
    EXPECT_EQ(access->GetVolume("Nowhere"), 1.0f);
    access->SetVolume("Nowhere", 0.2f);
    EXPECT_EQ(MasterDecibels(), -20.0f) << "nothing else changed";
    EXPECT_EQ(published.back(), (Change{"Nowhere", 0.2f})) << "but the pair is published";
}

TEST_F(AudioMixerManagerTest, AFadeEndsExactlyOnItsTargetWhateverTheFrameTimes) {
    std::vector<float> progress;
    auto fade = access->FadeAsync("MasterVolume", 0.0f, 0.5f,
                                  [&progress](float v) { progress.push_back(v); });
    // These uneven frames add up to 0.567 s, passing 0.5 s at the seventh, so the fade has to cut
    // its overshoot to land on exactly 0.
    for (double dt : {0.013, 0.2, 0.07, 0.033, 0.1, 0.05, 0.09, 0.011})
        Step(1, dt);
    Step(2);
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_EQ(MasterDecibels(), -80.0f);
    EXPECT_EQ(published.back(), (Change{"MasterVolume", 0.0f}));
    // Several reports are required, since a fade that jumped straight to its target would pass the
    // other checks.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.rbegin(), progress.rend())) << "only ever downward";
    EXPECT_EQ(progress.back(), 0.0f);
}

TEST_F(AudioMixerManagerTest, AFadeOfNoDurationIsDoneWithinTheCall) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        // Back to full volume on each pass, or the second duration could succeed on the -40 left
        // by the first.
        mixer->SetFloat("MasterVolume", 0.0f);
        auto fade = access->FadeAsync("MasterVolume", 0.5f, duration);
        EXPECT_TRUE(fade.IsCompleted());
        EXPECT_EQ(MasterDecibels(), -40.0f);
    }
}

TEST_F(AudioMixerManagerTest, AFadeRunsOnRealTimeWhileTheGameIsPaused) {
    // With a time scale of zero, scaled time stands still, so the fade can finish only on unscaled
    // time.
    engine::Time::SetTimeScale(0.0f);
    auto fade = access->FadeAsync("MasterVolume", 0.0f, 0.25f);
    Step(20);
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_EQ(MasterDecibels(), -80.0f);
}

TEST_F(AudioMixerManagerTest, TwoFadesBothRunAndTheOneEndingLastLeavesItsTarget) {
    // Both fades write the same parameter. Starting the shorter one does not cancel this one,
    // which goes on after the other has ended at 0.5 and so decides the final -80.
    auto longer = access->FadeAsync("MasterVolume", 0.0f, 0.5f);
    auto shorter = access->FadeAsync("MasterVolume", 0.5f, 0.2f);
    Step(15);
    EXPECT_TRUE(shorter.IsCompleted());
    EXPECT_FALSE(longer.IsCompleted());
    Step(30);
    EXPECT_TRUE(longer.IsCompleted());
    EXPECT_EQ(MasterDecibels(), -80.0f);
}

TEST_F(AudioMixerManagerTest, DestroyingTheComponentEndsItsFadesAndClosesItsStream) {
    auto fade = access->FadeAsync("MasterVolume", 0.0f, 1.0f);
    Step(10);
    engine::Destroy(&access->gameObject());
    Step();  // destroyed at the end of this frame
    // Read after the frame that destroys the object, so it holds the last value the fade wrote.
    const float midway = MasterDecibels();
    // Long enough for a fade that outlived its component to show itself by moving the volume.
    Step(90);
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_EQ(MasterDecibels(), midway) << "no step after the end";
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace Scripts::Services
