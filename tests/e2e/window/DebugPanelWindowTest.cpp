// The debug options panel in the real window under a virtual X server: F1 shows it, a
// click on its TimeScale slider through the X server changes the game's time scale, and
// presses on the panel never reach the game (no touch counted, the ready screen stays,
// no block moves), while a click beside it still does. Skipped, with the reason, only
// when Xvfb cannot start.

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/scenes/GameScenes.h"
#include "tests/e2e/window/XvfbSession.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

constexpr milliseconds kStartTimeout = 30s;  // a sanitised build on two busy cores
constexpr milliseconds kStepTimeout = 20s;

Json Game(const Json& r) {
    return r.value("game", Json::object());
}
Json Panel(const Json& r) {
    return Game(r).value("debugPanel", Json::object());
}
Json Debug(const Json& r) {
    return Game(r).value("debug", Json::object());
}
long long Presses(const Json& r) {
    return r["pointer"]["presses"].get<long long>();
}

class DebugPanelWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("deepdrop-debug-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
        // A player who answered the consent dialog before: the boot goes straight on
        // (WindowTest answers it through the window).
        engine::SqlitePreferenceStore store(folder_ / "data" /
                                            engine::SqlitePreferenceStore::kFileName);
        store.SetInt("HouseAdsConsent", 0);
        store.Save();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::unique_ptr<ChildProcess> StartGame(std::vector<std::string> arguments) {
        return StartGameOn(server_->Display(), folder_ / "data", folder_ / "stderr.txt",
                           std::move(arguments));
    }
    RunResult OnTheDisplay(std::vector<std::string> argv) const {
        return RunOnDisplay(server_->Display(), std::move(argv));
    }
    void Xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        const RunResult run = OnTheDisplay(arguments);
        ASSERT_TRUE(run.status.Succeeded()) << "xdotool failed: " << run.status;
    }
    unsigned long FindWindow() const {
        const RunResult found = OnTheDisplay({"xdotool", "search", "--name", "^Deepdrop$"});
        return found.out.empty() ? 0 : std::stoul(found.out);
    }
    std::string Stderr() const {
        std::ifstream in(folder_ / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string Last(StateReports& reports) const {
        return (reports.Last() ? reports.Last()->dump() : "none") + "\n" + Stderr();
    }

    std::filesystem::path folder_;
    std::optional<XvfbServer> server_;
};

TEST_F(DebugPanelWindowTest,
       F1ShowsThePanelItsSliderSetsTheTimeScaleAndItsPressesNeverReachTheGame) {
    server_.emplace(800, 1400);
    if (!server_->Running())
        GTEST_SKIP() << "no virtual X server: " << server_->Why();
    // The picture fills the window: window points are the panel's pixels.
    auto game = StartGame({"--debug", "--windowed", "720x1280"});
    StateReports reports(*game);
    ASSERT_TRUE(
        reports.WaitFor([](const Json& r) { return r["reason"] == "start"; }, kStartTimeout))
        << Stderr();
    const auto ready = reports.WaitFor(
        [](const Json& r) {
            return r["scene"] == Scenes::kGameScene &&
                   Game(r).value("readyScreenShown", false) == true &&
                   Game(r).value("changingScene", true) == false &&
                   Debug(r).value("frameRate", Json()).is_string();
        },
        kStepTimeout);
    ASSERT_TRUE(ready) << "never on the ready screen with a frame rate: " << Last(reports);
    EXPECT_EQ(Panel(*ready).value("shown", true), false) << "--debug starts with it hidden";
    EXPECT_EQ(Debug(*ready)["frameRate"].get<std::string>().rfind("fps:", 0), 0u);

    const unsigned long window = FindWindow();
    ASSERT_NE(window, 0u) << "no window titled Deepdrop";
    const std::string id = std::to_string(window);
    Xdotool({"windowfocus", "--sync", id});
    Xdotool({"key", "--window", id, "F1"});
    const auto shown = reports.WaitFor(
        [](const Json& r) {
            return Panel(r).value("shown", false) == true &&
                   Panel(r)["controls"].contains("DebugOptions/TimeScale");
        },
        kStepTimeout);
    ASSERT_TRUE(shown) << "F1 never showed the panel: " << Last(reports);
    const long long pressesBefore = Presses(*shown);
    EXPECT_FLOAT_EQ(Debug(*shown)["timeScale"].get<float>(), 1);

    // A fifth of the way along the slider: a time scale of about 20.
    const Json slider = Panel(*shown)["controls"]["DebugOptions/TimeScale"];
    const int sx = slider["x"].get<int>() + slider["width"].get<int>() / 5;
    const int sy = slider["y"].get<int>() + slider["height"].get<int>() / 2;
    Xdotool({"mousemove", "--window", id, std::to_string(sx), std::to_string(sy)});
    Xdotool({"click", "1"});
    const auto faster = reports.WaitFor(
        [](const Json& r) { return std::abs(Debug(r)["timeScale"].get<double>() - 20) <= 6; },
        kStepTimeout);
    ASSERT_TRUE(faster) << "the click on the slider never changed the time scale: "
                        << Last(reports);

    // Wait for a still field, then drag across the panel, where blocks lie beneath it.
    std::optional<std::string> digest;
    ASSERT_TRUE(reports.WaitFor(
        [&digest](const Json& r) {
            const std::string now = Debug(r)["fieldDigest"].dump();
            const bool still = digest && *digest == now;
            digest = now;
            return still;
        },
        kStepTimeout))
        << Last(reports);
    const Json area = Panel(*reports.Last())["window"];
    const int px = area["x"].get<int>() + area["width"].get<int>() / 3;
    // The panel's lowest strip lies over the field's first row of blocks.
    const int py = area["y"].get<int>() + area["height"].get<int>() - 25;
    Xdotool({"mousemove", "--window", id, std::to_string(px), std::to_string(py)});
    Xdotool({"mousedown", "1"});
    Xdotool({"mousemove", "--window", id, std::to_string(px + 90), std::to_string(py)});
    Xdotool({"mousemove", "--window", id, std::to_string(px + 180), std::to_string(py)});
    Xdotool({"mouseup", "1"});
    // Two reports later, nothing of it has reached the game.
    int seen = 0;
    reports.WaitFor([&seen](const Json& r) { return r["reason"] == "tick" && ++seen == 2; },
                    kStepTimeout);
    ASSERT_TRUE(reports.Last());
    const Json after = *reports.Last();
    EXPECT_EQ(Presses(after), pressesBefore) << "a press on the panel reached the game";
    EXPECT_EQ(Game(after).value("readyScreenShown", false), true);
    EXPECT_EQ(Debug(after)["fieldDigest"].dump(), *digest) << "a block moved";

    // Beside the panel (and above the house banner at the bottom) the finger is the
    // game's again: the level starts.
    Xdotool({"mousemove", "--window", id, "360", "1050"});
    Xdotool({"click", "1"});
    EXPECT_TRUE(reports.WaitFor(
        [pressesBefore](const Json& r) {
            return Presses(r) == pressesBefore + 1 &&
                   Game(r).value("readyScreenShown", true) == false;
        },
        kStepTimeout))
        << "a click beside the panel never reached the game: " << Last(reports);

    game->Signal(SIGTERM);
    reports.WaitFor([](const Json& r) { return r["reason"] == "exit"; }, kStepTimeout);
    reports.Drain();
    const ExitStatus exit = game->Wait(kStepTimeout).value_or(ExitStatus{});
    EXPECT_TRUE(exit.exited && exit.code == 0) << Stderr();
}

}  // namespace
}  // namespace window_test
