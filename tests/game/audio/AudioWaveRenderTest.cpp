// The game's audio on the real backend: a scripted sequence mixed by OpenAL Soft into a
// wave file, then measured.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SoundFile.h"
#include "tests/engine/audio/WaveDevice.h"
#include "tests/game/audio/AudioFixture.h"

namespace Scripts::Services {
namespace {

// Runs the audio fixture against a real device that writes a wave file, so timing follows the wall
// clock.
class AudioWaveRenderTest : public testing::AudioFixture {
  protected:
    // The backend passed in is ignored in favour of OpenAL. The old output is removed before the
    // device opens, so a file left by an earlier run cannot be measured.
    void InstallSound(std::unique_ptr<engine::AudioBackend>) override {
        engine::testing::WaveDevice::Use().RemoveOutput();
        AudioFixture::InstallSound(std::make_unique<engine::OpenAlAudioBackend>());
    }
    // Steps frames until the given wall time has passed, because OpenAL Soft mixes in real time
    // however fast the frames go; the sleep keeps the loop from spinning.
    void RunFor(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

TEST_F(AudioWaveRenderTest, SoundWhereClipsPlaySilenceUnderAFadedMasterAndTheBanksPitches) {
    AudioManager& audio = Build();
    RunFor(0.5);  // the master fades in
    audio.Play(tone, 0.025f, 1.0f, 1.0f, HapticType::None);
    RunFor(0.5);
    // Muting gets 0.3 s to settle before the next clip, so that clip should leave no trace in the
    // file.
    audio.SetIsSoundActive(false);
    audio.UpdateMute(0.1f);
    RunFor(0.3);
    audio.Play(tone, 0.025f, 1.0f, 1.0f, HapticType::None);  // played, but not heard
    RunFor(0.6);
    audio.SetIsSoundActive(true);
    audio.UpdateMute(0.0f);
    // The bank's two ends sound the same 440 Hz tone at 0.75 and 1.25 times its pitch, hence 330
    // and 550 Hz below. The waits after each keep the segments apart.
    const auto& bank = audio.PitchChannels();
    bank.front()->PlayOneShot(tone);
    RunFor(0.6);
    bank.back()->PlayOneShot(tone);
    RunFor(0.5);
    CloseSound();  // closing the device finishes the file

    engine::SoundFileInfo info;
    const auto samples = engine::ReadSoundFile(engine::testing::WaveDevice::Use().Output(), &info);
    const auto mono = engine::testing::Mixdown(samples, info.channels);
    const auto loud = engine::testing::LoudSegments(mono, info.frequency, -40.0);
    // Stops the test here on a wrong count, since the checks below index three segments.
    ASSERT_EQ(loud.size(), 3u) << "the clip, then nothing, then the bank's lowest and highest";
    auto seconds = [&info](std::size_t n) { return static_cast<double>(n) / info.frequency; };
    EXPECT_NEAR(seconds(loud[0].end - loud[0].begin), 0.3, 0.03);
    // The muted play sounded 0.5 s to 0.8 s after the first clip ended: inside this gap.
    EXPECT_GT(seconds(loud[1].begin - loud[0].end), 0.95);
    // Measures the gap from 0.2 s after the first clip to 0.1 s before the next, leaving out the
    // edges. The limit of -90 dB catches a faint leak that the -40 dB threshold for loud segments
    // would miss.
    EXPECT_LT(engine::testing::RmsDb(mono, loud[0].end + info.frequency / 5,
                                     loud[1].begin - info.frequency / 10),
              -90.0);
    // The band of 200 to 800 Hz holds all three expected pitches, so a clip played at the wrong
    // one is still found and reported.
    EXPECT_NEAR(engine::testing::DominantFrequency(mono, info.frequency, loud[0].begin, loud[0].end,
                                                   200, 800),
                440.0, 3.0);
    EXPECT_NEAR(engine::testing::DominantFrequency(mono, info.frequency, loud[1].begin, loud[1].end,
                                                   200, 800),
                330.0, 3.0);
    EXPECT_NEAR(engine::testing::DominantFrequency(mono, info.frequency, loud[2].begin, loud[2].end,
                                                   200, 800),
                550.0, 3.0);
}

}  // namespace
}  // namespace Scripts::Services
