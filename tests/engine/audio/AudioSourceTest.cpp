/*
 * Drives audio sources through a scene and checks what reaches the backend beneath them. A
 * recording backend stands in for the sound device, so a test sets up a source, steps frames and
 * then reads the events in order. Volume, pitch and loop belong to the source's channel, while the
 * mixer supplies a separate output gain. Playback time moves with the stepped frames, so clips end
 * at predictable points. The frame hook is tested apart, with a backend that just counts updates
 * and engines that the test creates itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "tests/engine/audio/Signal.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

using Kind = AudioEvent::Kind;
// NaN is unequal even to itself, so it can be used as an input here but not as an expected value
// with EXPECT_EQ.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class AudioSourceTest : public testing::SceneFixture {
  protected:
    // The recorder is installed after the base scene is set up and before the test body runs, so
    // it hears every channel call the test makes.
    void SetUp() override {
        SceneFixture::SetUp();
        scoped_ = std::make_unique<ScopedAudioBackend>(std::make_unique<RecordingAudioBackend>());
        // Casting to a reference throws if the current backend is not the recorder, instead of
        // leaving a null pointer to fail later.
        recorder_ = &dynamic_cast<RecordingAudioBackend&>(scoped_->Backend());
    }
    void TearDown() override {
        // The scene goes first, so sources that close their channels on the way out still find
        // this backend installed.
        SceneFixture::TearDown();
        scoped_.reset();
    }
    AudioSource& NewSource(const char* name = "Channel") {
        return GameObject::Create(name).AddComponent<AudioSource>();
    }
    RecordingAudioBackend& recorder() { return *recorder_; }

    // Half a second long. Tests that wait for the clip to end, or to loop past its end, count
    // their frames against this length.
    AudioClipPtr tone = testing::ToneClip("tone", 440, 0.5);

  private:
    std::unique_ptr<ScopedAudioBackend> scoped_;
    // Points into the backend that scoped_ keeps installed, so it must not be used once scoped_
    // has been reset.
    RecordingAudioBackend* recorder_ = nullptr;
};

TEST_F(AudioSourceTest, VolumeAndPitchAreClampedAndNanIsTheDefault) {
    AudioSource& source = NewSource();
    // One input goes to both setters because their limits differ: 1.7 becomes volume 1 but stays
    // 1.7 as pitch, and 0 is a valid volume but is raised to kMinPitch as pitch.
    const struct {
        float in, volume, pitch;
    } cases[] = {{0.4f, 0.4f, 0.4f}, {1.7f, 1.0f, 1.7f},      {-0.3f, 0.0f, kMinPitch},
                 {kNaN, 1.0f, 1.0f}, {9.0f, 1.0f, kMaxPitch}, {0.0f, 0.0f, kMinPitch}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        source.SetVolume(c.in);
        source.SetPitch(c.in);
        EXPECT_EQ(source.Volume(), c.volume);
        EXPECT_EQ(source.Pitch(), c.pitch);
    }
    // The last case left the volume at 0, which would hide the effect of the scale.
    source.SetVolume(0.5f);
    source.PlayOneShot(tone, kNaN);
    source.PlayOneShot(tone, 3.0f);
    auto shots = recorder().EventsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].volumeScale, 1.0f) << "a NaN scale is the default";
    // A scale of 3 is held to 1 before the multiplication, giving 0.5 rather than 1.5 or a product
    // clamped to 1.
    EXPECT_EQ(shots[1].volume, 0.5f) << "scale clamped to 1, times the channel's volume";
}

TEST_F(AudioSourceTest, OneShotsCarryTheChannelsSettingsAndTheFrame) {
    AudioSource& source = NewSource("Ch_tone");
    auto mixer = AudioMixer::Create("m", {{{"Master", "", -6.0f}}, {{"MasterVolume", "Master"}}});
    source.SetOutputAudioMixerGroup(mixer->FindGroup("Master"));
    source.SetVolume(0.8f);
    // Puts frames between the volume and pitch changes, and makes the expected frame number
    // something other than zero.
    Step(3);
    source.SetPitch(1.25f);
    source.PlayOneShot(tone, 0.5f);

    auto shots = recorder().EventsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].channelName, "Ch_tone");
    EXPECT_EQ(shots[0].clip, "tone");
    // 0.8 for the channel times 0.5 for the shot. The mixer's gain is left out of this figure and
    // checked on its own below, where -6 dB gives about 0.501.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.4f);
    EXPECT_EQ(shots[0].pitch, 1.25f);
    EXPECT_NEAR(shots[0].outputGain, 0.501f, 1e-3);
    EXPECT_EQ(shots[0].frame, 3);
}

TEST_F(AudioSourceTest, MixerChangesReachRoutedChannelsAtOnce) {
    auto mixer = AudioMixer::Create(
        "m", {{{"Master", "", 0.0f}, {"SE", "Master", 0.0f}, {"BGM", "Master", 0.0f}},
              {{"MasterVolume", "Master"}, {"SEVolume", "SE"}}});
    AudioSource& effect = NewSource("effect");
    AudioSource& music = NewSource("music");
    AudioSource& unrouted = NewSource("unrouted");
    effect.SetOutputAudioMixerGroup(mixer->FindGroup("SE"));
    music.SetOutputAudioMixerGroup(mixer->FindGroup("BGM"));
    for (AudioSource* source : {&effect, &music, &unrouted})
        source->Channel();
    // Drops whatever was recorded while routing the sources and getting their channels, so the
    // next events come from the mixer change alone.
    recorder().Clear();

    mixer->SetFloat("SEVolume", -80.0f);
    auto gains = recorder().EventsOf(Kind::OutputGain);
    ASSERT_EQ(gains.size(), 1u) << "only the channel under SE changed";
    EXPECT_EQ(gains[0].channel, effect.Channel());
    EXPECT_EQ(gains[0].outputGain, 0.0f);

    recorder().Clear();
    // SE is already at zero, so lowering the master leaves the effect's gain unchanged and no
    // event is sent. BGM goes from 1 to 0.1, and the unrouted channel does not depend on the
    // mixer.
    mixer->SetFloat("MasterVolume", -20.0f);
    gains = recorder().EventsOf(Kind::OutputGain);
    ASSERT_EQ(gains.size(), 1u) << "SE is silent either way; BGM follows the master";
    EXPECT_EQ(gains[0].channel, music.Channel());
    EXPECT_NEAR(gains[0].outputGain, 0.1f, 1e-6);
}

TEST_F(AudioSourceTest, PlayLoopsPausesAndStopsTheCurrentClip) {
    AudioSource& source = NewSource();
    source.Play();
    EXPECT_TRUE(recorder().Sounds().empty()) << "no clip, nothing to play";

    source.SetClip(tone);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    source.UnPause();
    // Runs well past the half-second clip, so a loop flag that was ignored would show up here as a
    // stopped source.
    Step(60);
    EXPECT_TRUE(source.IsPlaying()) << "a looping clip never runs out";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(false);
    source.Play();
    // Twenty frames at 60 a second are about 0.33 seconds, inside the clip. Twenty more make about
    // 0.67, past its end.
    Step(20);
    EXPECT_TRUE(source.IsPlaying());
    Step(20);
    EXPECT_FALSE(source.IsPlaying()) << "half a second of clip is over after 40 frames";

    // Volume, gain and pitch events are left out because they do not belong to the order being
    // checked. The list holds no event for the first Play, which had no clip, and none for the
    // final clip running out: Stop appears once, for the explicit call.
    std::vector<Kind> kinds;
    for (const AudioEvent& e : recorder().Events())
        if (e.kind != Kind::Volume && e.kind != Kind::OutputGain && e.kind != Kind::Pitch)
            kinds.push_back(e.kind);
    EXPECT_THAT(kinds, ::testing::ElementsAre(Kind::Loop, Kind::Play, Kind::Pause, Kind::Resume,
                                              Kind::Stop, Kind::Loop, Kind::Play));
    EXPECT_TRUE(recorder().Sounds()[0].loop);
    EXPECT_FALSE(recorder().Sounds()[1].loop);
}

TEST_F(AudioSourceTest, PausingANeverPlayedChannelLeavesItPausedAndSilent) {
    AudioSource& source = NewSource();
    source.SetClip(tone);
    // The pause is remembered by the source although there is no sound for the backend to pause.
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(recorder().Sounds().empty());
}

TEST_F(AudioSourceTest, InactiveChannelsSoundNothingAndDisablingStopsThem) {
    AudioSource& source = NewSource();
    source.SetClip(tone);
    source.SetLoop(true);
    source.Play();
    // Deactivating the object, not the source, must be enough to stop even a looping clip, which
    // would otherwise sound forever.
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_FALSE(recorder().EventsOf(Kind::Stop).empty()) << "disabling stops the channel";

    // Removes the first Play from the record, so an empty list afterwards means that both calls
    // below were ignored.
    recorder().Clear();
    source.Play();
    source.PlayOneShot(tone);
    EXPECT_TRUE(recorder().Sounds().empty());
    source.SetVolume(0.3f);
    EXPECT_EQ(source.Volume(), 0.3f) << "settings still change";
}

TEST_F(AudioSourceTest, ChannelsCloseWhenTheirObjectGoesEvenIfItNeverWoke) {
    // Comparing with a starting count keeps the test independent of channels that are already
    // open.
    const std::size_t before = AudioSystem::Current().OpenChannelCount();
    AudioSource& awake = NewSource();
    awake.Channel();
    GameObject& sleeping = GameObject::Create("asleep");
    sleeping.SetActive(false);
    // The object is inactive before the component is added, so the source never wakes, yet it
    // still opens a channel. Closing must therefore not depend on having been woken first.
    sleeping.AddComponent<AudioSource>().Channel();
    EXPECT_EQ(AudioSystem::Current().OpenChannelCount(), before + 2);
    Destroy(&awake.gameObject());
    Destroy(&sleeping);
    // Gives the destruction of both objects a frame to take effect before the channels are
    // counted.
    Step();
    EXPECT_EQ(AudioSystem::Current().OpenChannelCount(), before);
}

TEST_F(AudioSourceTest, ClonedTemplatesKeepTheirSettings) {
    // The function sets up the template's root, and both copies must take over its volume and
    // pitch. They still need separate channels, or playing one would disturb the other.
    ComponentTemplate<AudioSource> templ("Quiet", [](GameObject& root) {
        auto& source = root.AddComponent<AudioSource>();
        source.SetVolume(0.25f);
        source.SetPitch(0.5f);
    });
    AudioSource& a = templ.Instantiate();
    AudioSource& b = templ.Instantiate();
    EXPECT_NE(a.Channel(), b.Channel());
    a.PlayOneShot(tone);
    ASSERT_EQ(recorder().Sounds().size(), 1u);
    EXPECT_EQ(recorder().Sounds()[0].volume, 0.25f);
    EXPECT_EQ(recorder().Sounds()[0].pitch, 0.5f);
    EXPECT_EQ(recorder().Sounds()[0].channelName, "Quiet");
}

TEST_F(AudioSourceTest, ANewBackendIsToldEveryOpenChannel) {
    AudioSource& source = NewSource();
    source.SetVolume(0.6f);
    source.SetPitch(1.5f);
    source.Channel();
    // Replaces the fixture's recorder after the channel is open and its settings made. The new
    // backend heard none of those calls, so volume and pitch can be right only if they are sent
    // again on the switch. It is a local object, so it goes before the fixture's own backend is
    // reset.
    ScopedAudioBackend next(std::make_unique<RecordingAudioBackend>());
    auto& fresh = dynamic_cast<RecordingAudioBackend&>(next.Backend());
    source.PlayOneShot(tone);
    ASSERT_EQ(fresh.Sounds().size(), 1u);
    EXPECT_EQ(fresh.Sounds()[0].volume, 0.6f);
    EXPECT_EQ(fresh.Sounds()[0].pitch, 1.5f);
}

// A backend that counts its frame updates.
class CountingBackend final : public AudioBackend {
  public:
    // Runs on for as long as the backend lives, so engines that follow one another add up: 5, then
    // 10, then 13.
    int updates = 0;
    void OpenChannel(ChannelId) override {}
    void CloseChannel(ChannelId) override {}
    void SetVolume(ChannelId, float) override {}
    void SetOutputGain(ChannelId, float) override {}
    void SetPitch(ChannelId, float) override {}
    void SetLoop(ChannelId, bool) override {}
    void Play(ChannelId, std::string_view, const AudioClip&, bool) override {}
    void PlayOneShot(ChannelId, std::string_view, const AudioClip&, float) override {}
    void Pause(ChannelId) override {}
    void Resume(ChannelId) override {}
    void Stop(ChannelId) override {}
    bool IsPlaying(ChannelId) const override { return false; }
    void MixerValueChanged(std::string_view, std::string_view, float) override {}
    void Update(double) override { ++updates; }
    bool HasDevice() const override { return true; }
};

TEST(AudioFrameHookTest, TheBackendIsUpdatedOncePerFrameOfEachEngine) {
    // Declared outside both blocks so that the same backend, and its count, outlives each engine.
    ScopedAudioBackend scoped(std::make_unique<CountingBackend>());
    auto& counting = dynamic_cast<CountingBackend&>(scoped.Backend());
    {
        // The block ends this engine before the next one is made. The hook must not be remembered
        // as installed for good, or the second engine would run without updates.
        Engine engine(std::make_unique<ManualClock>());
        GameObject::Create("a").AddComponent<AudioSource>().Channel();
        engine.RunFrames(5, 1.0 / 60);
        EXPECT_EQ(counting.updates, 5);
        GameObject::Create("b").AddComponent<AudioSource>().Channel();  // asks for the hook again
        engine.RunFrames(5, 1.0 / 60);
        // A second hook would add 10 updates in these five frames and bring the total to 15.
        EXPECT_EQ(counting.updates, 10) << "still one hook";
    }
    {
        Engine engine(std::make_unique<ManualClock>());
        GameObject::Create("c").AddComponent<AudioSource>().Channel();
        engine.RunFrames(3, 1.0 / 60);
        EXPECT_EQ(counting.updates, 13) << "a new engine gets the hook too";
    }
}

TEST_F(AudioSourceTest, LosingTheDeviceWarnsOnceAndItsReturnIsReported) {
    LogCapture log;
    AudioSource& source = NewSource();
    recorder().SetDeviceConnected(false);
    Step(30);
    // Playing while the device is gone is allowed and must not add a warning of its own.
    source.PlayOneShot(tone);
    Step(30);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "sound device was lost"));
    recorder().SetDeviceConnected(true);
    // One frame is enough for the return to be noticed. It is logged as a message, so the warning
    // count stays at 1.
    Step();
    EXPECT_TRUE(log.Contains(LogType::Message, "Sound device found again"));
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

}  // namespace
}  // namespace engine
