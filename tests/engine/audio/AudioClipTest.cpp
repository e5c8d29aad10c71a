/*
 * Checks how clips are found by name, opened, decoded, released and streamed, and how sound files
 * are written and read back. The clip tests write small files into an audio folder private to the
 * running test, load them through the AudioClips cache, then compare the clip with what was
 * written. Loading takes the header alone and samples are decoded on the first request, so several
 * tests depend on what happens between those two steps. The cache and the asset roots are shared
 * by the whole process, so the fixture sets them before each test and resets them afterwards. The
 * last test calls the file functions directly, without that fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetRoot.h"

namespace engine {
namespace {

// An asset root of its own, with an audio folder, for the test's lifetime.
class AudioClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name keeps
        // tests within one process apart, so none sees another's files.
        root_ = std::filesystem::temp_directory_path() /
                ("deepdrop-clips-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "audio");
        SetAssetRoot(root_);
        SetGeneratedAssetRoot(root_ / "generated");
        // Clips are cached by name, so one left by an earlier test could otherwise be returned in
        // place of the file written here.
        AudioClips::ClearCache();
    }
    void TearDown() override {
        AudioClips::ClearCache();
        SetAssetRoot(std::nullopt);
        SetGeneratedAssetRoot(std::nullopt);
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path Audio(const std::string& file) const { return root_ / "audio" / file; }

    // Builds interleaved samples with a peak of 0.5, well inside the -1 to 1 range so that nothing
    // clips. The size is frames times channels: 0.5 seconds of stereo at 44100 gives 22050 frames
    // and 44100 floats. The phase advances 0.06 radians per frame whatever the rate, so a lower
    // rate gives a lower tone.
    static std::vector<float> Sine(double seconds, int channels, int rate = 44100) {
        std::vector<float> s(static_cast<std::size_t>(seconds * rate) *
                             static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = 0.5f * static_cast<float>(std::sin(i / static_cast<double>(channels) * 0.06));
        return s;
    }

    std::filesystem::path root_;
};

TEST_F(AudioClipTest, DecodesWavOggAndFlacByNameOnceEach) {
    // The names passed to Load later carry no extension, so these three files also show that each
    // format is found from the bare name.
    WriteSoundFile(Audio("a.wav"), Sine(0.5, 1), 44100, 1, SoundFileFormat::Wav16);
    WriteSoundFile(Audio("b.ogg"), Sine(0.5, 2), 44100, 2, SoundFileFormat::OggVorbis);
    WriteSoundFile(Audio("c.flac"), Sine(0.25, 1, 22050), 22050, 1, SoundFileFormat::Flac16);
    const struct {
        const char* name;
        int channels;
        int frequency;
        double seconds;
    } cases[] = {{"a", 1, 44100, 0.5}, {"b", 2, 44100, 0.5}, {"c", 1, 22050, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = AudioClips::Load(c.name);
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        // A length tolerance of 0.01 seconds is 441 frames at 44100.
        EXPECT_NEAR(clip->Length(), c.seconds, 0.01);
        EXPECT_FALSE(clip->IsStreamed());
        // Must come before the first call to Samples, which decodes the file and makes the clip
        // hold its samples.
        EXPECT_FALSE(clip->HoldsSamples()) << "loading reads only the header";
        // A copy is needed because the clip's own samples are released below and then compared
        // with these.
        const std::vector<std::int16_t> decoded(clip->Samples().begin(), clip->Samples().end());
        EXPECT_EQ(decoded.size(), static_cast<std::size_t>(clip->Frames() * c.channels));
        EXPECT_EQ(AudioClips::Load(c.name), clip) << "loaded once, then shared";
        // Let go once the device has them, and read again from the file if wanted again.
        clip->ReleaseSamples();
        EXPECT_FALSE(clip->HoldsSamples());
        // Asking again after the release decodes the file a second time. The four-iterator form of
        // equal also fails when the lengths differ.
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), clip->Samples().begin(),
                               clip->Samples().end()));
    }
}

TEST_F(AudioClipTest, SamplesMadeInMemoryStayWhenReleased) {
    AudioClipPtr clip = AudioClip::FromSamples("made", 8000, 1, {1, 2, 3});
    // The release has to leave these samples alone, since a clip built from memory could not get
    // them back.
    clip->ReleaseSamples();
    EXPECT_THAT(clip->Samples(), ::testing::ElementsAre(1, 2, 3)) << "no file to read them from";
}

TEST_F(AudioClipTest, AFileThatFailsWhenDecodedWarnsOnceNamingItAndPlaysSilenceOfItsLength) {
    WriteWavFile(Audio("gone.wav"), Sine(0.5, 1), 44100, 1);
    WriteWavFile(Audio("changed.wav"), Sine(0.5, 1), 44100, 1);
    // Both clips are loaded while their files are still good, so the header is accepted and the
    // length is known. The files are spoiled only afterwards, which moves the failure to the
    // decoding step.
    AudioClipPtr gone = AudioClips::Load("gone");
    AudioClipPtr changed = AudioClips::Load("changed");
    std::filesystem::remove(Audio("gone.wav"));
    // Same name and duration but two channels instead of one, so the file no longer matches the
    // header read at load.
    WriteWavFile(Audio("changed.wav"), Sine(0.5, 2), 44100, 2);
    for (const AudioClipPtr& clip : {gone, changed}) {
        SCOPED_TRACE(clip->Name());
        // Made anew for each clip, so the count of one warning applies to that clip alone.
        LogCapture log;
        // Both clips were loaded as mono, so samples equal frames: 0.5 seconds at 44100 is 22050
        // zeros, even for the file that now holds 44100 samples.
        ASSERT_EQ(clip->Samples().size(), static_cast<std::size_t>(clip->Frames()));
        EXPECT_TRUE(std::all_of(clip->Samples().begin(), clip->Samples().end(),
                                [](std::int16_t s) { return s == 0; }));
        // Releasing and asking again would repeat the failed decode, and its warning, if the
        // silence were dropped like ordinary decoded samples.
        clip->ReleaseSamples();
        clip->Samples();
        ASSERT_EQ(log.Count(LogType::Warning), 1u) << "once, however often it is asked for";
        EXPECT_TRUE(log.Contains(LogType::Warning, clip->Name()));
        EXPECT_TRUE(clip->HoldsSamples()) << "the silence stays";
    }
}

TEST_F(AudioClipTest, HandMadeClipsWinOverGeneratedOnes) {
    std::filesystem::create_directories(root_ / "generated" / "audio");
    // The two files share a name and differ in length, so the length tells which was chosen: 1.0
    // second for the generated one, 0.5 for the hand-made one.
    WriteWavFile(root_ / "generated" / "audio" / "x.wav", Sine(1.0, 1), 44100, 1);
    EXPECT_NEAR(AudioClips::Load("x")->Length(), 1.0, 0.01) << "only the generated one";
    // Without this the second Load would return the cached one-second clip and never look for the
    // new file.
    AudioClips::ClearCache();
    WriteWavFile(Audio("x.wav"), Sine(0.5, 1), 44100, 1);
    EXPECT_NEAR(AudioClips::Load("x")->Length(), 0.5, 0.01);
}

TEST_F(AudioClipTest, MissingOrBrokenClipsWarnOnceNamingTheFileAndPlaySilent) {
    std::ofstream(Audio("broken.wav")) << "RIFF this is not a wave file";
    // A well-formed file with three channels, which is refused just like the unreadable one.
    WriteWavFile(Audio("surround.wav"), Sine(0.1, 3), 44100, 3);
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"missing", "missing.wav"}, {"broken", "broken.wav"}, {"surround", "surround.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed before Load because these failures are reported while loading, not when
        // samples are first asked for.
        LogCapture log;
        AudioClipPtr clip = AudioClips::Load(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsSilent());
        EXPECT_EQ(clip->Name(), c.name);
        // The second request must add no warning, so the count below covers both calls.
        AudioClips::Load(c.name);
        ASSERT_EQ(log.Count(LogType::Warning), 1u) << "one warning, however often it is asked for";
        EXPECT_TRUE(log.Contains(LogType::Warning, c.file));
    }
}

TEST_F(AudioClipTest, ClipsLongerThanTheStreamingLengthAreStreamed) {
    // Taking the limit from the class keeps the test valid if it changes. The files fall half a
    // second either side of it, and the low rate of 8000 keeps them small.
    const double longest = AudioClip::kStreamAfterSeconds;
    WriteWavFile(Audio("long.wav"), Sine(longest + 0.5, 1, 8000), 8000, 1);
    WriteWavFile(Audio("short.wav"), Sine(longest - 0.5, 1, 8000), 8000, 1);
    AudioClipPtr longClip = AudioClips::Load("long");
    EXPECT_TRUE(longClip->IsStreamed());
    EXPECT_TRUE(longClip->Samples().empty()) << "not decoded whole";
    EXPECT_EQ(longClip->StreamFile(), Audio("long.wav"));
    EXPECT_NEAR(longClip->Length(), longest + 0.5, 0.01);
    AudioClipPtr shortClip = AudioClips::Load("short");
    EXPECT_FALSE(shortClip->IsStreamed());
    EXPECT_TRUE(shortClip->StreamFile().empty());
}

TEST(SoundFileTest, WritesReadableFilesAndNamesTheFileOnFailure) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("deepdrop-soundfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The last two values lie outside the -1 to 1 range, to show that writing limits them to full
    // scale.
    std::vector<float> samples = {0.0f, 0.5f, -0.5f, 2.0f, -2.0f};
    WriteWavFile(folder / "t.wav", samples, 8000, 1);
    SoundFileInfo info;
    auto back = ReadSoundFile(folder / "t.wav", &info);
    EXPECT_EQ(info.frequency, 8000);
    EXPECT_EQ(info.frames, 5);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_NEAR(back[1], 0.5f, 1e-3);
    // A wrapped value would come back far from full scale, often with the wrong sign, so closeness
    // to 1 tells clipping from overflow.
    EXPECT_NEAR(back[3], 1.0f, 1e-3) << "clipped, not wrapped";
    EXPECT_NEAR(back[4], -1.0f, 1e-3);
    // A finished write must leave no temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(folder / "t.wav.partial"));
    try {
        WriteWavFile(folder / "no" / "such" / "folder.wav", samples, 8000, 1);
        // Reached only if the write returned without throwing.
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const SoundFileError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("folder.wav"));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
