// The real backend, heard through OpenAL Soft's wave-file writer: what these tests play
// is mixed in real time into a file, which they then measure.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/Signal.h"
#include "tests/engine/audio/WaveDevice.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

using testing::WaveDevice;

// A mono tone of 44.1 kHz written as a wave file in the device's folder; returns its path
// and its length in frames.
std::pair<std::filesystem::path, std::size_t> WriteTone(const char* fileName, double hz,
                                                        double seconds) {
    // Asking the device for its folder also sets up OpenAL's configuration on first use, so a tone
    // may be written before any backend exists.
    const auto file = WaveDevice::Use().Folder() / fileName;
    auto tone = testing::ToneClip("src", hz, seconds, 0.5f);
    std::vector<float> samples;
    // ToneClip scales its samples by 32767, so dividing by the same number gives back the
    // amplitude of 0.5.
    for (std::int16_t s : tone->Samples())
        samples.push_back(s / 32767.0f);
    WriteWavFile(file, samples, 44100, 1);
    return {file, tone->Frames()};
}

// Each test follows one order: SetUp clears the shared output file, OpenDevice starts the writer,
// the test plays in real time, CloseDevice finishes the file, and only then does ReadRender
// measure it. Reading earlier would find an unfinished file.
class OpenAlBackendTest : public testing::SceneFixture {
  protected:
    void SetUp() override {
        // The path is the same for every test of the process, so an earlier render has to go
        // before this test opens its device. If a link was left at that path, the link is removed
        // and not what it points to.
        WaveDevice::Use().RemoveOutput();
        SceneFixture::SetUp();
    }
    void TearDown() override {
        // The device closes while the scene still exists. A test that has already closed it loses
        // nothing, since resetting an empty pointer does nothing.
        CloseDevice();
        SceneFixture::TearDown();
    }

    // The reference is for use until CloseDevice. The cast throws if the scoped backend is of
    // another type, so a test cannot go on with the wrong one.
    OpenAlAudioBackend& OpenDevice(OpenAlAudioBackend::Options options = {}) {
        scoped_ = std::make_unique<ScopedAudioBackend>(
            std::make_unique<OpenAlAudioBackend>(std::move(options)));
        return dynamic_cast<OpenAlAudioBackend&>(scoped_->Backend());
    }
    // Closing the device finishes the file.
    void CloseDevice() { scoped_.reset(); }

    // Frames at the game's pace, in real time, so the writer mixes as they go.
    void RunFor(double seconds) {
        // The deadline is wall-clock time because the writer mixes on its own clock. The number of
        // frames stepped therefore varies with the machine, and the tests measure the file and not
        // the frame count.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Steps frames in real time until `done` holds; false after three seconds.
    template <class Done>
    bool StepUntil(Done done) {
        // The condition is tested before the first step, so one that already holds returns true
        // without stepping a frame.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Times become sample indices through the rate read from the file, which need not be the 44100
    // of the clips. At rounds down: 0.7 s at 48000 is sample 33600.
    struct Render {
        std::vector<float> mono;
        int rate = 0;
        std::size_t At(double seconds) const { return static_cast<std::size_t>(seconds * rate); }
    };
    // The samples are read first because that call fills in the channel count and rate used on the
    // next line. Mixdown averages the channels, so the measuring functions see one value per
    // frame.
    Render ReadRender() const {
        SoundFileInfo info;
        auto samples = ReadSoundFile(WaveDevice::Use().Output(), &info);
        return {testing::Mixdown(samples, info.channels), info.frequency};
    }

    // Each call makes its own game object, so two sources in one test share no state through their
    // owner.
    AudioSource& NewSource(const char* name = "channel") {
        return GameObject::Create(name).AddComponent<AudioSource>();
    }

  private:
    std::unique_ptr<ScopedAudioBackend> scoped_;
};

// Pitch scales frequency and length together. At 0.75 the 440 Hz, 0.4 s tone becomes 330 Hz for
// 0.533 s, and at 1.25 it becomes 550 Hz for 0.32 s. A muted tone at normal pitch is played
// between the two.
TEST_F(OpenAlBackendTest, RendersTonesAtTheirPitchAndSilenceUnderAMutedMaster) {
    OpenAlAudioBackend& backend = OpenDevice();
    ASSERT_TRUE(backend.HasDevice()) << "the wave writer is the device";
    auto mixer = AudioMixer::Create("m", {{{"Master", "", 0.0f}}, {{"MasterVolume", "Master"}}});
    AudioSource& source = NewSource();
    source.SetOutputAudioMixerGroup(mixer->FindGroup("Master"));
    auto tone = testing::ToneClip("a440", 440, 0.4);

    source.SetPitch(0.75f);
    source.PlayOneShot(tone);
    // 0.8 s outlasts the 0.533 s tone, so the master is muted only after the first tone has ended,
    // and a silent gap separates it from what follows.
    RunFor(0.8);
    mixer->SetFloat("MasterVolume", -80.0f);
    source.SetPitch(1.0f);
    source.PlayOneShot(tone);
    RunFor(0.7);
    mixer->SetFloat("MasterVolume", 0.0f);
    source.SetPitch(1.25f);
    source.PlayOneShot(tone);
    RunFor(0.6);
    CloseDevice();

    const Render render = ReadRender();
    // A sine of amplitude 0.5 has an RMS of about -9 dBFS, far above the -40 dB threshold. The
    // segments' ends are known only to the 10 ms window, which the 0.03 s tolerance on the lengths
    // allows for.
    const auto loud = testing::LoudSegments(render.mono, render.rate, -40.0);
    ASSERT_EQ(loud.size(), 2u) << "the muted tone is not heard";
    const auto& low = loud[0];
    const auto& high = loud[1];
    EXPECT_NEAR(static_cast<double>(low.end - low.begin) / render.rate, 0.4 / 0.75, 0.03);
    EXPECT_NEAR(static_cast<double>(high.end - high.begin) / render.rate, 0.4 / 1.25, 0.03);
    // The searched range also holds 440 Hz, so a tone played without its pitch change would be
    // found there and fail the check.
    EXPECT_NEAR(testing::DominantFrequency(render.mono, render.rate, low.begin, low.end, 200, 800),
                330.0, 3.0);
    EXPECT_NEAR(
        testing::DominantFrequency(render.mono, render.rate, high.begin, high.end, 200, 800), 550.0,
        3.0);
    // Where the muted tone played (0.8 s to 1.2 s after the first): nothing at all.
    const std::size_t quietFrom = low.begin + render.At(0.7);
    // The window from 0.7 s to 1.35 s takes in the whole muted tone with a margin. It starts after
    // the first tone's end at 0.533 s and stops before the third begins at about 1.5 s.
    const std::size_t quietTo = low.begin + render.At(1.35);
    // If timing slipped so far that the third tone reached into the window, the loudness below
    // would measure the wrong sound, so the test stops here.
    ASSERT_LT(quietTo, high.begin);
    EXPECT_LT(testing::RmsDb(render.mono, quietFrom, quietTo), -90.0);
}

// Three 1.2 s tones start 0.1 s apart on two voices. The third has to take the voice of the 300 Hz
// tone, which leaves 500 and 700 Hz sounding.
TEST_F(OpenAlBackendTest, TheOldestOneShotIsStolenWhenEveryVoiceIsBusy) {
    OpenAlAudioBackend::Options options;
    options.voiceBudget = 2;
    OpenAlAudioBackend& backend = OpenDevice(options);
    ASSERT_EQ(backend.VoiceCount(), 2);
    AudioSource& source = NewSource();
    source.PlayOneShot(testing::ToneClip("300", 300, 1.2));
    RunFor(0.1);
    source.PlayOneShot(testing::ToneClip("500", 500, 1.2));
    RunFor(0.1);
    source.PlayOneShot(testing::ToneClip("700", 700, 1.2));
    // Checked before another frame runs: the third tone has replaced a voice and not added one.
    EXPECT_EQ(backend.BusyVoiceCount(), 2);
    // The last tone needs 1.2 s, so after 1.6 s both voices have finished.
    RunFor(1.6);
    EXPECT_EQ(backend.BusyVoiceCount(), 0) << "finished voices are free again";
    CloseDevice();

    const Render render = ReadRender();
    const auto loud = testing::LoudSegments(render.mono, render.rate, -40.0);
    ASSERT_FALSE(loud.empty());
    // The first loud sample marks the start of the 300 Hz tone. From 0.4 s to 1.0 s after it the
    // theft at 0.2 s is past, and the other two tones, ending at about 1.3 s and 1.4 s, are both
    // still playing.
    const std::size_t from = loud.front().begin + render.At(0.4);
    const std::size_t to = loud.front().begin + render.At(1.0);
    const double first = testing::PowerAt(render.mono, render.rate, from, to, 300);
    const double second = testing::PowerAt(render.mono, render.rate, from, to, 500);
    const double third = testing::PowerAt(render.mono, render.rate, from, to, 700);
    // A thousandth of the power is 30 dB down, so only leakage from the other tones is tolerated
    // at 300 Hz. The third tone needs only a quarter of the second's power, as the two need not
    // match exactly.
    EXPECT_LT(first, second / 1000) << "the oldest was stolen";
    EXPECT_GT(third, second / 4);
}

TEST_F(OpenAlBackendTest, StreamedClipsAreReadAsTheyPlayAndLoopByRewinding) {
    const auto [file, frames] = WriteTone("stream.wav", 440, 0.5);
    // The rate, channel count and length given here describe the file WriteTone has just made:
    // 44100 Hz, one channel and 22050 frames for half a second.
    auto streamed = AudioClip::Streamed("stream", file, 44100, 1, frames);

    OpenDevice();
    AudioSource& source = NewSource();
    source.SetClip(streamed);
    source.SetLoop(true);
    source.Play();
    RunFor(2.0);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    // The device stays open a little after Stop, so the render goes on past the end of the music.
    RunFor(0.2);
    CloseDevice();

    const Render render = ReadRender();
    // The tone's 5 ms fades meet at every loop seam as a dip of about 10 ms. A 50 ms window
    // averages over it, so the seam does not split the segment.
    const auto loud = testing::LoudSegments(render.mono, render.rate, -40.0, 0.05);
    ASSERT_FALSE(loud.empty());
    const double seconds = static_cast<double>(loud.front().end - loud.front().begin) / render.rate;
    // The file ends at 0.5, 1.0 and 1.5 s of playing, so a single segment longer than 1.8 s has
    // passed three rewinds.
    EXPECT_GT(seconds, 1.8) << "four times round a half-second file, without a gap";
    EXPECT_NEAR(testing::DominantFrequency(render.mono, render.rate, loud.front().begin,
                                           loud.front().end, 200, 800),
                440.0, 3.0);
}

TEST_F(OpenAlBackendTest, AClipFromAFileIsDecodedForTheDeviceWhichThenHoldsItAlone) {
    const auto file = WriteTone("held.wav", 660, 0.3).first;
    AudioClipPtr held = AudioClips::LoadFile(file, "held");
    ASSERT_FALSE(held->IsStreamed());
    // Loading alone leaves no samples in the clip, so the decoding that makes it audible has to
    // happen when it is played.
    ASSERT_FALSE(held->HoldsSamples());

    OpenDevice();
    AudioSource& source = NewSource();
    source.PlayOneShot(held);
    // Checked straight after the play call with no frame stepped: the samples are already out of
    // the clip by the time PlayOneShot returns.
    EXPECT_FALSE(held->HoldsSamples()) << "the device's copy is the only one";
    RunFor(0.6);
    source.PlayOneShot(held);  // from the device's buffer: nothing is read again
    EXPECT_FALSE(held->HoldsSamples());
    RunFor(0.6);
    CloseDevice();

    const Render render = ReadRender();
    const auto loud = testing::LoudSegments(render.mono, render.rate, -40.0);
    // The plays start 0.6 s apart and last 0.3 s, so about 0.3 s of silence lies between them, far
    // more than the one window across which LoudSegments merges.
    ASSERT_EQ(loud.size(), 2u) << "heard both times";
    for (const auto& segment : loud) {
        EXPECT_NEAR(static_cast<double>(segment.end - segment.begin) / render.rate, 0.3, 0.03);
        EXPECT_NEAR(testing::DominantFrequency(render.mono, render.rate, segment.begin, segment.end,
                                               200, 1000),
                    660.0, 3.0);
    }
}

TEST_F(OpenAlBackendTest, ALostDeviceIsFoundAgainAndTheMusicGoesOn) {
    // The writer's file is /dev/full: its first write fails and the device reports itself
    // disconnected, as an unplugged one does.
    const auto output = WaveDevice::Use().Output();
    // The link must be in place before the device opens, and it can be created only because SetUp
    // has cleared the path.
    std::filesystem::create_symlink("/dev/full", output);
    LogCapture log;
    OpenAlAudioBackend::Options options;
    // Half a second between attempts fits well inside the three seconds StepUntil allows for the
    // device to return.
    options.retrySeconds = 0.5;
    OpenAlAudioBackend& backend = OpenDevice(options);
    AudioSource& music = NewSource("music");
    music.SetClip(testing::ToneClip("loop", 440, 0.5));
    music.SetLoop(true);
    music.Play();
    AudioSource& effect = NewSource("effect");

    ASSERT_TRUE(StepUntil([&] { return !backend.HasDevice(); }));
    effect.PlayOneShot(testing::ToneClip("blip", 880, 0.1));  // accepted, silent
    // More frames pass without a device, and the count below shows that neither they nor the
    // refused blip add a second warning.
    Step(5);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "sound device was lost"));

    // This deletes the link and not /dev/full, so the next attempt to open the output can create
    // an ordinary file.
    std::filesystem::remove(output);  // the device comes back
    ASSERT_TRUE(StepUntil([&] { return backend.HasDevice(); }));
    EXPECT_TRUE(log.Contains(LogType::Message, "Sound device found again"));
    EXPECT_TRUE(music.IsPlaying()) << "the looping clip started again";
    RunFor(0.5);
    CloseDevice();

    const Render render = ReadRender();
    // The render holds only what was mixed after the recovery. The search range includes the
    // blip's 880 Hz, so finding 440 shows that the music is what sounds.
    const auto loud = testing::LoudSegments(render.mono, render.rate, -40.0, 0.05);
    ASSERT_FALSE(loud.empty());
    EXPECT_NEAR(testing::DominantFrequency(render.mono, render.rate, loud.front().begin,
                                           loud.front().end, 200, 1000),
                440.0, 3.0);
    // The recovery is logged as a message, so the loss remains the only warning of the whole run.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

// Every source call must be harmless with no voices at all. The loop steps 60 frames with retries
// set to 0.1 s, and the log must still hold the first warning and nothing more.
TEST_F(OpenAlBackendTest, WithoutADeviceEverythingIsAcceptedAndOneWarningSaysSo) {
    LogCapture log;
    OpenAlAudioBackend::Options options;
    options.deviceName = "No Such Device";
    options.retrySeconds = 0.1;
    OpenAlAudioBackend& backend = OpenDevice(options);
    EXPECT_FALSE(backend.HasDevice());
    EXPECT_EQ(backend.VoiceCount(), 0);
    AudioSource& source = NewSource();
    source.SetClip(testing::ToneClip("t", 440, 0.2));
    for (int i = 0; i < 30; ++i) {
        source.Play();
        source.PlayOneShot(source.Clip(), 0.5f);
        // The pitch climbs from 1.00 to 1.29, so each round changes a source that has nothing to
        // sound on.
        source.SetPitch(1.0f + i * 0.01f);
        Step(2);
    }
    source.Pause();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "No sound device"));
    EXPECT_EQ(log.Entries().size(), 1u) << "and nothing else on the terminal's behalf";
}

}  // namespace
}  // namespace engine
