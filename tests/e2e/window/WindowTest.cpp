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
#include <optional>
#include <utility>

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

// Generous: a sanitised build on two loaded cores may take seconds per step. Each limit
// only bounds a wait for a state that is sure to come.
constexpr milliseconds kStartTimeout = 90s;
constexpr milliseconds kStepTimeout = 60s;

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

    std::unique_ptr<ChildProcess> StartGame(std::vector<std::string> arguments) {
        return StartGameOn(server_->Display(), folder_ / "data", folder_ / "stderr.txt",
                           std::move(arguments));
    }

    // A tool on the server's display (xdotool), to its end.
    RunResult RunOnTheDisplay(std::vector<std::string> argv) const {
        return RunOnDisplay(server_->Display(), std::move(argv));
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

    // Each in turn; a report read already counts (a slow machine may pass a state, such as
    // the boot scene, before its next report).
    void ExpectAll(StateReports& reports, const std::vector<Expectation>& expectations) {
        for (const Expectation& e : expectations)
            EXPECT_TRUE(reports.SeenOrWaitFor(e.holds, kStepTimeout))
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

    // No window manager runs on this server: the game must give its window the screen's
    // size itself (it used to lay out for the screen in a window that kept its size).
    Xdotool({"key", "--window", id, "F11"});
    const auto full = reports.WaitFor(
        [](const Json& r) { return r["fullscreen"] == true && r["window"]["width"] == 800; },
        kStepTimeout);
    EXPECT_TRUE(full) << "never full screen";
    if (full) {
        EXPECT_EQ((*full)["picture"]["height"], 1400);
    }
    EXPECT_EQ(RealWindowSize(server_->Display(), window), (std::pair<int, int>{800, 1400}))
        << "the size the game laid out for is the size the window has";
    Xdotool({"key", "--window", id, "F11"});
    EXPECT_TRUE(reports.WaitFor(
        [](const Json& r) { return r["fullscreen"] == false && r["window"]["width"] == 360; },
        kStepTimeout))
        << "never windowed again";
    EXPECT_EQ(RealWindowSize(server_->Display(), window), (std::pair<int, int>{360, 640}));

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

// The game's screens ("game" -> "ui" in the reports, UiStateReport).
Json Ui(const Json& r) {
    return Game(r).value("ui", Json::object());
}

// The centre of a control the reports place (picture pixels from the top-left), in the
// window's coordinates.
std::optional<std::pair<int, int>> CentreOf(const Json& report, const Json& rect) {
    if (!rect.is_object())
        return std::nullopt;
    const Json& picture = report["picture"];
    const double x =
        picture["x"].get<double>() + rect["x"].get<double>() + rect["w"].get<double>() / 2;
    const double y =
        picture["y"].get<double>() + rect["y"].get<double>() + rect["h"].get<double>() / 2;
    return std::pair{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// Settings button -> panel, game time stopped -> sound off, the master group at -80 dB ->
// resume, time runs -> Esc opens and closes -> a lost focus shows "Paused", the return
// opens the panel -> the levels screen opens, a drag scrolls it and it snaps to a row ->
// a finished level is replayed, and the level reached stays stored. All through the X
// server, as a player's mouse and keyboard would do it.
TEST_F(WindowTest, TheOptionsPanelPausesMutesAndClosesAndItsLevelsScreenReplaysALevel) {
    START_SERVER_OR_SKIP();
    {
        engine::SqlitePreferenceStore store(folder_ / "data" /
                                            engine::SqlitePreferenceStore::kFileName);
        store.SetInt("CurrentLevel", 30);
        store.SetInt("HouseAdsConsent", 1);  // answered at an earlier start
        store.Save();
    }
    auto game = StartGame({"--windowed", "720x1280"});
    StateReports reports(*game);
    ASSERT_TRUE(
        reports.WaitFor([](const Json& r) { return r["reason"] == "start"; }, kStartTimeout))
        << Stderr();
    ExpectAll(reports, kBeforeTouch);
    const unsigned long window = FindWindow();
    ASSERT_NE(window, 0u);
    const std::string id = std::to_string(window);
    Xdotool({"windowfocus", "--sync", id});
    auto click = [&](const Json& report, const char* button) {
        const auto at = CentreOf(report, Ui(report)["buttons"][button]);
        ASSERT_TRUE(at) << button << " is not on screen: " << report.dump();
        Xdotool(
            {"mousemove", "--window", id, std::to_string(at->first), std::to_string(at->second)});
        Xdotool({"click", "1"});
    };
    auto waitUi = [&](const char* what, std::function<bool(const Json&)> holds) {
        auto found = reports.WaitFor([&](const Json& r) { return holds(Ui(r)); }, kStepTimeout);
        EXPECT_TRUE(found) << "never seen: " << what << "\nlast report: "
                           << (reports.Last() ? reports.Last()->dump() : "none") << "\n"
                           << Stderr();
        return found.value_or(Json::object());
    };

    Json now = waitUi("the settings button", [](const Json& ui) {
        return ui.contains("buttons") && ui["buttons"]["settings"].is_object();
    });
    click(now, "settings");
    now = waitUi("the panel open, the game paused", [](const Json& ui) {
        return ui.value("optionsOpen", false) && ui["timeScale"] == 0;
    });
    const double pausedAt = Ui(now)["gameTime"].get<double>();
    // Two reports later (they come every second) the game's clock has not moved.
    for (int i = 0; i < 2; ++i)
        now = waitUi("a later report", [](const Json& ui) { return ui.contains("gameTime"); });
    EXPECT_EQ(Ui(now)["gameTime"].get<double>(), pausedAt) << "game time stands still";

    click(now, "sound");
    now = waitUi("sound off, the master group silent",
                 [](const Json& ui) { return ui["soundOn"] == false && ui["masterDb"] == -80.0; });
    click(now, "resume");
    now = waitUi("the panel closed, time running", [](const Json& ui) {
        return !ui.value("optionsOpen", true) && ui["timeScale"] == 1;
    });
    waitUi("game time going on",
           [&](const Json& ui) { return ui.value("gameTime", 0.0) > pausedAt + 0.1; });

    Xdotool({"key", "--window", id, "Escape"});
    waitUi("Esc opened the panel", [](const Json& ui) { return ui.value("optionsOpen", false); });
    Xdotool({"key", "--window", id, "Escape"});
    waitUi("Esc closed it", [](const Json& ui) { return !ui.value("optionsOpen", true); });

    ASSERT_TRUE(FocusRootWindow(server_->Display()));
    const auto paused =
        reports.WaitFor([](const Json& r) { return r["reason"] == "pause"; }, kStepTimeout);
    ASSERT_TRUE(paused) << Stderr();
    EXPECT_EQ(Ui(*paused)["pausedShown"], true) << "the window says it is paused";
    Xdotool({"windowfocus", "--sync", id});
    now = waitUi("back: the overlay gone, the panel up", [](const Json& ui) {
        return !ui.value("pausedShown", true) && ui.value("optionsOpen", false);
    });

    // The consent row brings the dialog back over the panel; declined, the panel waits.
    click(now, "consent");
    const auto dialog =
        reports.WaitFor([](const Json& r) { return ConsentDialog(r).is_object(); }, kStepTimeout);
    ASSERT_TRUE(dialog) << "the consent row showed no dialog\n" << Stderr();
    const Json decline = ConsentDialog(*dialog)["decline"];
    ASSERT_TRUE(decline.is_array()) << dialog->dump();
    Xdotool({"mousemove", "--window", id,
             std::to_string(static_cast<int>(decline[0].get<double>())),
             std::to_string(1280 - static_cast<int>(decline[1].get<double>()))});
    Xdotool({"click", "1"});
    const auto answered = reports.WaitFor(
        [](const Json& r) {
            return !ConsentDialog(r).is_object() && Ui(r).value("optionsOpen", false);
        },
        kStepTimeout);
    ASSERT_TRUE(answered) << "the dialog stayed, or the panel went with it\n" << Stderr();
    now = *answered;

    click(now, "levels");
    now = waitUi("the levels screen with the levels reached", [](const Json& ui) {
        return ui["levels"].value("open", false) && ui["levels"]["count"] == 31 &&
               !ui["levels"]["cells"].empty();
    });
    const double rowsBefore = Ui(now)["levels"]["rows"].get<double>();
    // A drag down the grid, by hand: press, move in steps, let go.
    const Json shown = Ui(now)["levels"]["cells"];
    const auto grab = CentreOf(now, shown[shown.size() / 2]);
    ASSERT_TRUE(grab);
    Xdotool(
        {"mousemove", "--window", id, std::to_string(grab->first), std::to_string(grab->second)});
    Xdotool({"mousedown", "1"});
    for (int step = 1; step <= 8; ++step)
        Xdotool({"mousemove", "--window", id, std::to_string(grab->first),
                 std::to_string(grab->second + step * 30)});
    Xdotool({"mouseup", "1"});
    now = waitUi("scrolled and snapped to a whole row", [&](const Json& ui) {
        const Json& levels = ui["levels"];
        if (!levels.value("open", false) || levels.value("snapping", true) ||
            levels.value("dragging", true))
            return false;
        const double rows = levels["rows"].get<double>();
        return rows < rowsBefore - 0.5 && std::abs(rows - std::round(rows)) < 0.01;
    });

    // Replay the first finished level in view.
    std::optional<int> chosen;
    const Json inView = Ui(now)["levels"]["cells"];
    for (const Json& cell : inView)
        if (cell["level"].get<int>() < 30) {
            chosen = cell["level"].get<int>();
            const auto at = CentreOf(now, cell);
            Xdotool({"mousemove", "--window", id, std::to_string(at->first),
                     std::to_string(at->second)});
            Xdotool({"click", "1"});
            break;
        }
    ASSERT_TRUE(chosen);
    const int level = *chosen;
    EXPECT_TRUE(reports.WaitFor(
        [level](const Json& r) {
            return Game(r).value("level", -1) == level &&
                   Game(r).value("readyScreenShown", false) == true &&
                   Game(r).value("changingScene", true) == false;
        },
        kStepTimeout))
        << "never replayed level " << level << "\n"
        << Stderr();

    ASSERT_TRUE(RequestWindowClose(server_->Display(), window));
    const ExitStatus exit = WaitForExit(*game, reports);
    EXPECT_TRUE(exit.exited && exit.code == 0) << Stderr();
    auto saved = SavedPreferences();
    EXPECT_EQ(saved.GetInt("CurrentLevel"), 30) << "a replay leaves the level reached alone";
    EXPECT_EQ(saved.GetInt("IsSoundActive", -1), 0) << "the switch was stored";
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
