// The desktop game under a virtual X server: a real window, input through the X server
// (xdotool), closing as a window manager would, signals, and what is left in the
// preference file afterwards. Skipped, with the reason, only when Xvfb cannot start.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "app/WindowPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/ImageIO.h"
#include "game/scenes/GameScenes.h"
#include "tests/e2e/window/XvfbSession.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

constexpr milliseconds kStartTimeout = 30s;  // a sanitised build on two busy cores
constexpr milliseconds kStepTimeout = 20s;

// A condition the game's reports must reach, with what it means.
struct Expectation {
    const char* what;
    std::function<bool(const Json&)> holds;
};

// The game's own fields of a report; empty until the game scene adds them.
Json Game(const Json& r) {
    return r.value("game", Json::object());
}

// The consent dialog of a first start, with the screen points (y up) of its buttons.
Json ConsentDialog(const Json& r) {
    return Game(r).value("houseAds", Json::object()).value("consentDialog", Json());
}

// What the player sees before the first touch and after it, from the reports' own
// fields and the game's ("game", engine::StateReport). Each is waited for in turn.
const std::vector<Expectation> kBootUp = {
    {"the boot scene is up",
     [](const Json& r) { return r["scene"] == Scenes::kBootScene && r["frame"] >= 1; }},
    {"the consent dialog of a first start is up",
     [](const Json& r) { return ConsentDialog(r).is_object(); }},
};
const std::vector<Expectation> kBeforeTouch = {
    {"the game scene shows its ready screen, its cover lifted",
     [](const Json& r) {
         return r["scene"] == Scenes::kGameScene &&
                Game(r).value("readyScreenShown", false) == true &&
                Game(r).value("changingScene", true) == false;
     }},
};
const std::vector<Expectation> kAfterTouch = {
    {"the touch went down and up in the middle of the picture",
     [](const Json& r) {
         const Json& p = r["pointer"];
         return p["presses"] >= 1 && p["releases"] >= 1 && p["down"] == false &&
                std::abs(p["x"].get<double>() - 360) <= 2 &&
                std::abs(p["y"].get<double>() - 640) <= 2;
     }},
    {"the ready screen left",
     [](const Json& r) { return Game(r).value("readyScreenShown", true) == false; }},
    {"the ball fell from where it waited",
     [](const Json& r) {
         const Json height = Game(r).value("ballHeight", Json());
         return height.is_number() && height.get<double>() < 0;
     }},
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("deepdrop-window-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Starts Xvfb, or skips the test when it cannot.
    bool StartServer() {
        server_.emplace(800, 1400);
        return server_->Running();
    }

    std::map<std::string, std::string> GameEnvironment() const {
        const char* asan = std::getenv("ASAN_OPTIONS");
        return {{"DISPLAY", server_->Display()},
                {"WAYLAND_DISPLAY", ""},
                {"SDL_VIDEODRIVER", "x11"},
                // No sound card in CI: OpenAL's null output stands in for one.
                {"ALSOFT_DRIVERS", "null"},
                // Memory errors still abort the sanitised game, but leak checking is off:
                // the GL and sound libraries it loads and unloads leave a few bytes at exit
                // under stacks the sanitiser can no longer name.
                {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
    }

    std::unique_ptr<ChildProcess> StartGame(std::vector<std::string> arguments) {
        std::vector<std::string> argv = {DEEPDROP_BINARY, "--report-state", "--data-dir",
                                         (folder_ / "data").string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcessOptions options;
        options.environment = GameEnvironment();
        options.errors = ErrorOutput::File;
        options.errorFile = folder_ / "stderr.txt";
        return std::make_unique<ChildProcess>(argv, options);
    }

    // A tool on the server's display (xdotool), to its end.
    RunResult RunOnTheDisplay(std::vector<std::string> argv) const {
        ChildProcessOptions options;
        options.environment = GameEnvironment();
        options.errors = ErrorOutput::Discard;
        options.timeout = milliseconds(10000);
        return RunProgram(std::move(argv), options);
    }

    std::string Stderr() const {
        std::ifstream in(folder_ / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The game's window id, found by its title.
    unsigned long FindWindow() const {
        const RunResult found = RunOnTheDisplay({"xdotool", "search", "--name", "^Deepdrop$"});
        return found.out.empty() ? 0 : std::stoul(found.out);
    }

    void Xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        const RunResult run = RunOnTheDisplay(arguments);
        ASSERT_TRUE(run.status.Succeeded())
            << "xdotool failed (is the xdotool package installed?): " << run.status;
    }

    void ExpectAll(StateReports& reports, const std::vector<Expectation>& expectations) {
        for (const Expectation& e : expectations)
            EXPECT_TRUE(reports.WaitFor(e.holds, kStepTimeout))
                << "never seen: " << e.what
                << "\nlast report: " << (reports.Last() ? reports.Last()->dump() : "none") << "\n"
                << Stderr();
    }

    ExitStatus WaitForExit(ChildProcess& game, StateReports& reports) {
        reports.WaitFor([](const Json& r) { return r["reason"] == "exit"; }, kStepTimeout);
        reports.Drain();
        return game.Wait(kStepTimeout).value_or(ExitStatus{});
    }

    engine::SqlitePreferenceStore SavedPreferences() const {
        return engine::SqlitePreferenceStore(folder_ / "data" /
                                             engine::SqlitePreferenceStore::kFileName);
    }

    std::filesystem::path folder_;
    std::optional<XvfbServer> server_;
};

#define START_SERVER_OR_SKIP()                                         \
    do {                                                               \
        if (!StartServer())                                            \
            GTEST_SKIP() << "no virtual X server: " << server_->Why(); \
    } while (false)

TEST_F(WindowTest, AClickInTheMiddleReachesTheGameAndClosingTheWindowSavesAndExitsZero) {
    START_SERVER_OR_SKIP();
    auto game = StartGame({"--windowed", "720x1280"});
    StateReports reports(*game);
    const auto start =
        reports.WaitFor([](const Json& r) { return r["reason"] == "start"; }, kStartTimeout);
    ASSERT_TRUE(start) << Stderr();
    EXPECT_EQ((*start)["picture"], (Json{{"x", 0}, {"y", 0}, {"width", 720}, {"height", 1280}}));
    ExpectAll(reports, kBootUp);

    const unsigned long window = FindWindow();
    ASSERT_NE(window, 0u) << "no window titled Deepdrop";
    // Declined with a click: the picture fills the window, whose y runs down.
    const auto dialog =
        reports.WaitFor([](const Json& r) { return ConsentDialog(r).is_object(); }, kStepTimeout);
    ASSERT_TRUE(dialog);
    const Json decline = ConsentDialog(*dialog)["decline"];
    ASSERT_TRUE(decline.is_array()) << dialog->dump();
    Xdotool({"mousemove", "--window", std::to_string(window),
             std::to_string(static_cast<int>(decline[0].get<double>())),
             std::to_string(1280 - static_cast<int>(decline[1].get<double>()))});
    Xdotool({"click", "1"});
    ExpectAll(reports, kBeforeTouch);

    Xdotool({"mousemove", "--window", std::to_string(window), "360", "640"});
    Xdotool({"click", "1"});
    ExpectAll(reports, kAfterTouch);

    ASSERT_TRUE(RequestWindowClose(server_->Display(), window));
    const ExitStatus exit = WaitForExit(*game, reports);
    EXPECT_TRUE(exit.exited && exit.code == 0) << Stderr();
    ASSERT_TRUE(reports.Last());
    EXPECT_EQ((*reports.Last())["reason"], "exit");
    const Json last = *reports.Last();
    std::cout << "first frame after " << last["firstFrameMs"] << " ms; resident "
              << last["residentKb"] << " KiB; frame work mean " << last["frameMs"]["mean"]
              << " ms, p99 " << last["frameMs"]["p99"] << " ms over " << last["frameMs"]["count"]
              << " frames\n";

    auto saved = SavedPreferences();
    EXPECT_EQ(saved.GetInt(app::kWindowWidthKey), 720);
    EXPECT_EQ(saved.GetInt(app::kWindowHeightKey), 1280);
    EXPECT_EQ(saved.GetInt(app::kWindowFullscreenKey, -1), 0);
    EXPECT_EQ(saved.GetInt("HouseAdsConsent", -1), 0) << "the answer is kept";
}

TEST_F(WindowTest, QuitSignalsSaveAndExitZeroAndTheNextRunOpensWhereTheLastLeft) {
    START_SERVER_OR_SKIP();
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        // The first run opens at a size of its own; the second remembers it.
        auto game = StartGame(signal == SIGTERM ? std::vector<std::string>{"--windowed", "450x800"}
                                                : std::vector<std::string>{});
        StateReports reports(*game);
        const auto start =
            reports.WaitFor([](const Json& r) { return r["reason"] == "start"; }, kStartTimeout);
        ASSERT_TRUE(start) << Stderr();
        EXPECT_EQ((*start)["window"]["width"], 450);
        EXPECT_EQ((*start)["window"]["height"], 800);
        game->Signal(signal);
        const ExitStatus exit = WaitForExit(*game, reports);
        EXPECT_TRUE(exit.exited && exit.code == 0) << Stderr();
        EXPECT_EQ(SavedPreferences().GetInt(app::kWindowWidthKey), 450);
    }
}

TEST_F(WindowTest, LosingFocusPausesUntilItComesBackAndF11SwitchesFullScreenBothWays) {
    START_SERVER_OR_SKIP();
    auto game = StartGame({"--windowed", "360x640"});
    StateReports reports(*game);
    ASSERT_TRUE(
        reports.WaitFor([](const Json& r) { return r["reason"] == "start"; }, kStartTimeout))
        << Stderr();
    const unsigned long window = FindWindow();
    ASSERT_NE(window, 0u);
    const std::string id = std::to_string(window);
    Xdotool({"windowfocus", "--sync", id});

    ASSERT_TRUE(FocusRootWindow(server_->Display()));
    const auto paused =
        reports.WaitFor([](const Json& r) { return r["reason"] == "pause"; }, kStepTimeout);
    ASSERT_TRUE(paused) << Stderr();
    EXPECT_FALSE((*paused)["focused"]);
    // No frame runs while paused: the next report is the resume, at the same frame.
    Xdotool({"windowfocus", "--sync", id});
    const auto resumed =
        reports.WaitFor([](const Json& r) { return r["reason"] != "tick"; }, kStepTimeout);
    ASSERT_TRUE(resumed) << Stderr();
    EXPECT_EQ((*resumed)["reason"], "resume");
    EXPECT_EQ((*resumed)["frame"], (*paused)["frame"]);

    Xdotool({"key", "--window", id, "F11"});
    const auto full = reports.WaitFor(
        [](const Json& r) { return r["fullscreen"] == true && r["window"]["width"] == 800; },
        kStepTimeout);
    EXPECT_TRUE(full) << "never full screen";
    if (full) {
        EXPECT_EQ((*full)["picture"]["height"], 1400);
    }
    Xdotool({"key", "--window", id, "F11"});
    EXPECT_TRUE(reports.WaitFor(
        [](const Json& r) { return r["fullscreen"] == false && r["window"]["width"] == 360; },
        kStepTimeout))
        << "never windowed again";

    game->Signal(SIGTERM);
    const ExitStatus exit = WaitForExit(*game, reports);
    EXPECT_TRUE(exit.exited && exit.code == 0) << Stderr();
    EXPECT_EQ(SavedPreferences().GetInt(app::kWindowWidthKey), 360);
}

TEST_F(WindowTest, AScreenshotAfterNFramesHoldsTheLetterboxedPicture) {
    START_SERVER_OR_SKIP();
    const auto shot = folder_ / "shot.png";
    // Wider than the game's aspect: bars left and right, a 360 x 640 picture.
    auto game =
        StartGame({"--windowed", "500x640", "--frames", "20", "--screenshot", shot.string()});
    StateReports reports(*game);
    const ExitStatus exit = WaitForExit(*game, reports);
    ASSERT_TRUE(exit.exited && exit.code == 0) << Stderr();
    const engine::Image picture = engine::LoadPng(shot);
    EXPECT_EQ(picture.Width(), 360);
    EXPECT_EQ(picture.Height(), 640);
    ASSERT_TRUE(reports.Last());
    EXPECT_EQ((*reports.Last())["frame"], 20);
    EXPECT_EQ((*reports.Last())["picture"]["x"], 70);
}

TEST_F(WindowTest, AOnePixelWindowRunsItsFramesWithoutDrawingAny) {
    START_SERVER_OR_SKIP();
    auto game = StartGame({"--windowed", "1x1", "--frames", "30"});
    StateReports reports(*game);
    const ExitStatus exit = WaitForExit(*game, reports);
    ASSERT_TRUE(exit.exited && exit.code == 0) << Stderr();
    ASSERT_TRUE(reports.Last());
    EXPECT_EQ((*reports.Last())["frame"], 30);
    EXPECT_EQ((*reports.Last())["frameMs"]["count"], 0) << "a frame was drawn";
}

// These need no X server: the game stops before it would talk to one.
TEST(WindowStartTest, WithoutADisplayOrAssetsTheGameSaysWhatIsMissingAndExitsTwo) {
    const std::string data = (std::filesystem::temp_directory_path() /
                              ("deepdrop-window-start-" + std::to_string(::getpid())))
                                 .string();
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        const char* says;
    };
    const Case cases[] = {
        {"no display", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "--headless"},
        {"no assets",
         {{"DISPLAY", ":9999"}, {"DEEPDROP_ASSETS", "/nonexistent/deepdrop-assets"}},
         "/nonexistent/deepdrop-assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildProcessOptions options;
        options.environment = c.environment;
        options.errors = ErrorOutput::IntoStdout;  // all it says, as a terminal shows it
        options.timeout = milliseconds(10000);
        const RunResult run = RunProgram({DEEPDROP_BINARY, "--data-dir", data}, options);
        EXPECT_TRUE(run.status.exited);
        EXPECT_EQ(run.status.code, 2) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace window_test
