// Headless pictures as a user asks for them on the command line.

#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/ImageIO.h"
#include "tests/support/ChildProcess.h"

namespace engine::testing {
namespace {

// The binary with `arguments`, its stderr mixed into its stdout as a terminal shows them.
RunResult RunGame(const std::string& arguments) {
    std::vector<std::string> argv = Words(arguments);
    // The program comes first in the argument vector, so it is put in front of the words split
    // from the test's string.
    argv.insert(argv.begin(), DEEPDROP_BINARY);
    ChildProcessOptions options;
    // Refusals and errors are searched for in run.out, so what the program writes to stderr has to
    // arrive there too.
    options.errors = ErrorOutput::IntoStdout;
    return RunProgram(std::move(argv), std::move(options));
}

class ScreenshotCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process share the path, so TearDown has to empty it before the next one
        // starts.
        folder_ = std::filesystem::temp_directory_path() /
                  ("deepdrop-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // The run's data goes below folder_, so it disappears with the pictures and no test sees what
    // another one stored.
    std::string Common() const { return "--headless --data-dir " + (folder_ / "data").string(); }

    std::filesystem::path folder_;
};

TEST_F(ScreenshotCommandTest, SixtyFramesMakeAPortraitPhoneSizedPicture) {
    const auto shot = folder_ / "shot.png";
    const RunResult run = RunGame(Common() + " --frames 60 --screenshot " + shot.string());
    ASSERT_EQ(run.status.code, 0) << run.out;
    const Image image = LoadPng(shot);
    EXPECT_EQ(image.Width(), 720);
    EXPECT_EQ(image.Height(), 1280);
}

TEST_F(ScreenshotCommandTest, SizeAndEveryKthFrameAreHonoured) {
    const auto shot = folder_ / "small.png";
    // The test does not create this folder; the run has to make it.
    const auto every = folder_ / "frames";
    const RunResult run = RunGame(Common() + " --frames 10 --size 90x160 --screenshot " +
                                  shot.string() + " --screenshot-every 4 " + every.string());
    ASSERT_EQ(run.status.code, 0) << run.out;
    EXPECT_EQ(LoadPng(shot).Width(), 90);
    // Files are numbered by frame, counted from 1 and padded to five digits. With 10 frames and an
    // interval of 4, frames 4 and 8 are written; frame 10 is the last but no multiple of 4.
    EXPECT_TRUE(std::filesystem::exists(every / "frame_00004.png"));
    EXPECT_TRUE(std::filesystem::exists(every / "frame_00008.png"));
    EXPECT_FALSE(std::filesystem::exists(every / "frame_00010.png"));
    EXPECT_EQ(LoadPng(every / "frame_00008.png").Height(), 160);
}

TEST_F(ScreenshotCommandTest, BadPictureOptionsAreRefusedWithAReason) {
    struct Case {
        const char* arguments;
        const char* reason;
    };
    const Case cases[] = {
        {"--headless --frames 5 --size 0x100", "--size"},
        {"--headless --frames 5 --size big", "--size"},
        {"--headless --frames 5 --screenshot-every 0 out", "--screenshot-every"},
        {"--headless --frames 5 --screenshot-every 3", "folder"},
        {"--headless --frames 0 --screenshot x.png", "--frames 1 or more"},
        {"--frames 5 --screenshot-every 3 out", "--headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult run = RunGame(c.arguments);
        // Exit code 2 means the command line was refused; the failed write further down ends with
        // 1 instead.
        EXPECT_EQ(run.status.code, 2);
        EXPECT_THAT(run.out, ::testing::HasSubstr(c.reason));
    }
    // A picture that cannot be written is an error, not a silent success.
    const RunResult run = RunGame(Common() + " --frames 2 --screenshot " +
                                  (folder_ / "missing-folder" / "shot.png").string());
    EXPECT_EQ(run.status.code, 1);
    EXPECT_THAT(run.out, ::testing::HasSubstr("missing-folder"));
}

TEST_F(ScreenshotCommandTest, TheLanguageOfARunChangesThePictureAndIsNotStored) {
    const auto shot = [&](const char* code) {
        const auto file = folder_ / (std::string(code) + ".png");
        const RunResult run = RunGame(Common() + " --scene BlockScene --language " + code +
                                      " --frames 30 --screenshot " + file.string());
        // ASSERT_EQ only works in functions returning void, and this lambda returns an Image, so a
        // failed run is recorded here and the lambda goes on to load the file.
        EXPECT_EQ(run.status.code, 0) << run.out;
        EXPECT_EQ(run.out.find("Missing font"), std::string::npos) << run.out;
        return LoadPng(file);
    };
    const Image english = shot("en");
    const Image arabic = shot("ar");
    ASSERT_EQ(english.Width(), arabic.Width());
    int differing = 0;
    for (int y = 0; y < english.Height(); ++y)
        for (int x = 0; x < english.Width(); ++x)
            differing += english.At(x, y) != arabic.At(x, y);
    // At the default 720 x 1280 there are 921,600 pixels, so 500 is under a tenth of a percent.
    EXPECT_GT(differing, 500) << "the ready screen's texts are in another script";
    // This must be the database in the data folder both runs used; in any other file the key would
    // be absent whatever the runs had stored.
    SqlitePreferenceStore stored(folder_ / "data" / SqlitePreferenceStore::kFileName);
    EXPECT_FALSE(stored.HasKey("UserSettings_Language"));
}

}  // namespace
}  // namespace engine::testing
