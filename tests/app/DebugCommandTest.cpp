// `deepdrop --headless --debug`: the debug options panel is open at once and drawn into
// the headless picture, over the game, with the frame rate in the corner.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageIO.h"
#include "tests/support/ChildProcess.h"

namespace engine::testing {
namespace {

class DebugCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("deepdrop-debug-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    Image Shot(const std::string& name, bool debug) {
        const auto file = folder_ / (name + ".png");
        std::vector<std::string> argv = {
            DEEPDROP_BINARY, "--headless", "--data-dir",   (folder_ / name).string(),
            "--scene",       "BlockScene", "--seed",       "7",
            "--frames",      "40",         "--screenshot", file.string()};
        if (debug)
            argv.push_back("--debug");
        ChildProcessOptions options;
        options.errors = ErrorOutput::IntoStdout;
        const RunResult run = RunProgram(std::move(argv), std::move(options));
        EXPECT_EQ(run.status.code, 0) << run.out;
        return LoadPng(file);
    }

    std::filesystem::path folder_;
};

// Of the pixels inside a rectangle (top-left pixels), the share that differ between two
// pictures of one size.
double Differing(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    int differ = 0;
    int all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            differ += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return all ? static_cast<double>(differ) / all : 0;
}

TEST_F(DebugCommandTest, ThePanelAndTheFrameRateAreDrawnOverTheGameAndTheRestIsUntouched) {
    const Image plain = Shot("plain", false);
    const Image debug = Shot("debug", true);
    ASSERT_EQ(plain.Width(), 720);
    ASSERT_EQ(debug.Width(), 720);
    ASSERT_EQ(debug.Height(), 1280);
    // The panel opens at (16, 180), 470 x 620 pixels on a 1280-pixel-high screen.
    EXPECT_GT(Differing(plain, debug, 16, 180, 486, 800), 0.6) << "no panel drawn";
    // The frame rate in the bottom-left corner.
    EXPECT_GT(Differing(plain, debug, 12, 1230, 200, 1272), 0.01) << "no frame rate drawn";
    // Elsewhere the picture is the game's own.
    EXPECT_LT(Differing(plain, debug, 500, 0, 720, 1200), 0.01);
}

}  // namespace
}  // namespace engine::testing
