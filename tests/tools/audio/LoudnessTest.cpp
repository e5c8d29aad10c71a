#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/audio/Loudness.h"

namespace tools::sound {
namespace {

std::vector<float> Sine(double hz, double seconds, float amplitude, int channels,
                        int rate = 48000) {
    std::vector<float> s;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(amplitude *
                        static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate)));
    return s;
}

TEST(LoudnessTest, AFullScaleSineAtOneKilohertzReadsAsTheStandardSays) {
    // BS.1770's calibration: 997 Hz at 0 dBFS in one channel is -3.01 LUFS.
    EXPECT_NEAR(IntegratedLoudness(Sine(997, 3, 1.0f, 1), 1, 48000), -3.01, 0.05);
    EXPECT_NEAR(IntegratedLoudness(Sine(997, 3, 1.0f, 2), 2, 48000), 0.0, 0.05);
    EXPECT_NEAR(IntegratedLoudness(Sine(997, 3, 0.1f, 1, 44100), 1, 44100), -23.01, 0.05)
        << "the filters are made for any rate";
}

TEST(LoudnessTest, SilenceIsGatedOutAndShortClipsArePaddedToOneWindow) {
    auto tone = Sine(997, 2, 0.5f, 1);
    auto withSilence = tone;
    withSilence.insert(withSilence.end(), 48000 * 4, 0.0f);
    // Ungated, four seconds of silence would take 4.8 dB off; the gates keep it out (only
    // the blocks straddling the tone's end count, as the standard has it).
    EXPECT_NEAR(IntegratedLoudness(withSilence, 1, 48000), IntegratedLoudness(tone, 1, 48000), 0.5);
    EXPECT_NEAR(MaxMomentaryLoudness(Sine(997, 0.1, 1.0f, 1), 1, 48000), -3.01 - 6.02, 0.1)
        << "0.1 s in a 0.4 s window is a quarter of the energy";
    EXPECT_TRUE(std::isinf(IntegratedLoudness(std::vector<float>(48000, 0.0f), 1, 48000)));
}

TEST(LoudnessTest, NormalisingStopsAtThePeakCeilingUnlessItMayLimit) {
    // A quiet tone with one loud click: the click would clip first.
    auto clicky = Sine(440, 3, 0.02f, 1);
    clicky[48000] = 0.9f;
    auto capped = clicky;
    Normalise(capped, 1, 48000, LoudnessMeasure::Integrated, -16.0);
    EXPECT_NEAR(PeakDb(capped), kPeakCeilingDb, 0.01);
    EXPECT_LT(IntegratedLoudness(capped, 1, 48000), -20.0);

    auto limited = clicky;
    Normalise(limited, 1, 48000, LoudnessMeasure::Integrated, -16.0, kPeakCeilingDb, true);
    EXPECT_LE(PeakDb(limited), kPeakCeilingDb);
    EXPECT_NEAR(IntegratedLoudness(limited, 1, 48000), -16.0, 0.5);
}

}  // namespace
}  // namespace tools::sound
