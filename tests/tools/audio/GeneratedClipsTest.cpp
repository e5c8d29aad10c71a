// What the sound tool made at build time: every clip the game and its tables name, each
// readable, of sensible length, loudness-normalised, and the loops seamless.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"
#include "engine/resources/AssetRoot.h"
#include "tools/audio/ClipCatalog.h"
#include "tools/audio/Loudness.h"
#include "tools/audio/Synth.h"

namespace tools::sound {
namespace {

// The largest step between neighbouring frames of one channel.
float LargestStep(const std::vector<float>& s, int channels, std::size_t from, std::size_t to) {
    float largest = 0.0f;
    const auto ch = static_cast<std::size_t>(channels);
    for (std::size_t i = from + 1; i < to; ++i)
        for (std::size_t c = 0; c < ch; ++c)
            largest = std::max(largest, std::abs(s[i * ch + c] - s[(i - 1) * ch + c]));
    return largest;
}

TEST(GeneratedClipsTest, EveryClipTheGameNamesIsThereAndSoundsRight) {
    const auto clips = CollectClips(engine::AssetRoot());
    ASSERT_GT(clips.size(), 25u);
    for (const ClipOrder& order : clips) {
        SCOPED_TRACE(order.name);
        const auto file = engine::AudioClips::FileFor(order.name);
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        engine::SoundFileInfo info;
        const auto samples = engine::ReadSoundFile(file, &info);
        EXPECT_EQ(info.frequency, kRate);
        EXPECT_EQ(info.channels, order.kind == ClipKind::Effect ? 1 : 2);
        const double seconds = info.Seconds();
        const double peak = PeakDb(samples);
        EXPECT_LE(peak, kPeakCeilingDb + 0.01) << "nothing clips";
        if (Loops(order.kind)) {
            EXPECT_GE(seconds, 4.0);
            // Streamed while it plays, so that no map's music stays in memory.
            EXPECT_GT(seconds, engine::AudioClip::kStreamAfterSeconds);
            EXPECT_NEAR(IntegratedLoudness(samples, info.channels, kRate), kMusicLufs, 1.0);
            // Round the loop, the last frame runs into the first no harder than the music
            // moves anywhere else.
            const auto frames = static_cast<std::size_t>(info.frames);
            const auto ch = static_cast<std::size_t>(info.channels);
            float seam = 0.0f;
            for (std::size_t c = 0; c < ch; ++c)
                seam = std::max(seam, std::abs(samples[c] - samples[(frames - 1) * ch + c]));
            EXPECT_LE(seam, LargestStep(samples, info.channels, 0, frames));
        } else {
            EXPECT_GE(seconds, 0.03);
            EXPECT_LE(seconds, 3.0);
            // Held whole, so that it starts at once.
            EXPECT_LE(seconds, engine::AudioClip::kStreamAfterSeconds);
            const double loudness = MaxMomentaryLoudness(samples, info.channels, kRate);
            // Either at the effects' loudness, or as loud as the peak ceiling lets it be.
            const bool atTarget = std::abs(loudness - kEffectLufs) < 0.5;
            const bool atCeiling = std::abs(peak - kPeakCeilingDb) < 0.1;
            EXPECT_TRUE(atTarget || atCeiling) << loudness << " LUFS, peak " << peak;
            EXPECT_GT(loudness, -30.0) << "audible";
        }
    }
}

}  // namespace
}  // namespace tools::sound
