/*
 * Plays levels of the game without a person and reports how each one ended. The command parses its
 * arguments, sets up preferences, seed, scenes and localisation, and then hands over to a run
 * object. Each pass of the run lets the ads or the player use the finger, advances the engine by
 * one frame, and then looks at the level's outcome. The scene-change callback starts the count of
 * a level and the check after each frame ends it; the two hand over through levelOn_ and
 * levelEnded_.
 */
#include "app/PlayCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/AdServices.h"
#include "app/PlayAds.h"
#include "app/PlayBot.h"
#include "app/PlayIdle.h"
#include "app/PlayMonkey.h"
#include "app/PlayOutput.h"
#include "app/PlaySignals.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/scenes/GameScenes.h"

namespace app {

namespace {

using Main::Scripts::System::LevelOutcome;
using Main::Scripts::System::SceneProgressManager;

// A fixed step, so game time follows the number of frames run and not the speed of the machine:
// 600 frames advance the clock by 10 s.
constexpr double kFrameSeconds = 1.0 / 60.0;
// A level that has ended but whose scene is not reloaded by then (the player never
// pressed the button) is reloaded by the runner, so a run always goes on.
constexpr double kEndedLevelGraceSeconds = 120;

// Anything but Complete becomes GameOver, so callers must rule out Playing first, as Frame() does.
LevelResult ResultOf(LevelOutcome outcome) {
    return outcome == LevelOutcome::Complete ? LevelResult::Complete : LevelResult::GameOver;
}

// Starts the change without waiting for it; counting resumes when OnSceneChanged() hears of the
// new scene. Without a scene changer nothing happens, and Frame() finally gives up through its
// no-level limit.
void ReloadGameScene() {
    if (auto* changer = Main::Scripts::System::SceneChanger::Instance())
        changer->SceneChangeAsync(Scenes::kGameScene, 0, 0.5f).Forget();
}

// One run: the engine, the finger, the level being counted and what was printed.
class PlayRun {
  public:
    // Keeps references to both arguments, so they must outlive the run. The bar goes to stderr,
    // and only when that is a terminal and JSON is off.
    PlayRun(const PlayOptions& options, std::ostream& out)
        : options_(options),
          out_(out),
          table_(out),
          bar_(std::cerr, isatty(2) && !options.json),
          ads_(options.consent),
          player_(MakePlayer(options.player, options.seed)) {}

    void Run();
    const PlaySummary& Summary() const { return summary_; }

  private:
    void Frame();
    // The ads and the consent dialog first; the player while they leave the screen free.
    void Act();
    void OnSceneChanged(const engine::SceneInfo& next);
    void EndLevel(LevelResult result);
    void KeepTheLastCompletedLevel(engine::Engine& engine);
    double LevelSeconds() const { return engine::Time::TimeSinceStart() - levelStart_; }

    const PlayOptions& options_;
    std::ostream& out_;
    PlayTable table_;
    ProgressBar bar_;
    PlayAds ads_;
    std::unique_ptr<PlayPlayer> player_;
    // Null until Run() installs the pointer; Act() dereferences it unchecked.
    engine::ScriptedPointer* finger_ = nullptr;
    Main::Scripts::System::LevelWatch watch_;
    PlaySummary summary_;

    bool levelOn_ = false;     // a level is being counted
    bool levelEnded_ = false;  // its line is printed; waiting for the next level
    int level_ = 0;
    double levelStart_ = 0;
    std::int64_t levelStartFrame_ = 0;
    // Moves forward at each forced reload, while lastProgress_ does not, so reloads can repeat
    // without pushing back the no-level limit.
    double endedAt_ = 0;
    double lastProgress_ = 0;  // the last level start or end
    // Starts as Timeout so that a run stopped before its first level ends skips
    // KeepTheLastCompletedLevel().
    LevelResult lastResult_ = LevelResult::Timeout;
};

void PlayRun::Run() {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    engine::Screen::SetSize(720, 1280);
    engine::Device::SetActivityExists(true);
    finger_ = &engine::ScriptedPointer::Install();
    // While there is no main camera, world points map to the screen origin.
    finger_->SetWorldToScreen([](engine::Vec3 world) {
        engine::Camera* camera = engine::Camera::main();
        engine::Vec3 screen = camera ? camera->WorldToScreenPoint(world) : engine::Vec3{};
        return engine::Vec2{screen.x, screen.y};
    });
    // Added before Boot() so that scene changes during the boot are heard too.
    const auto watchId = engine::SceneManager::AddActiveSceneChanged(
        [this](const engine::SceneInfo&, const engine::SceneInfo& next) { OnSceneChanged(next); });
    engine.Boot(engine::SceneRegistry::NameAt(0));
    // EndLevel() advances the count. A stop signal is noticed between frames, so the shutdown
    // steps below still run.
    while (summary_.levels < options_.levels && !StopOnSignals::Requested()) {
        // The finger is set before the frame that should see it, and the outcome is read after
        // that frame.
        Act();
        engine.RunFrames(1, kFrameSeconds);
        Frame();
    }
    KeepTheLastCompletedLevel(engine);
    engine::SceneManager::RemoveActiveSceneChanged(watchId);
    bar_.Clear();
    engine.Quit();
}

// A level counts as complete at the goal, but the game stores the next level only when
// the player presses next on the result screen: play on until it has (or a while has
// passed), so a run that ends on a completed level keeps it, as a player would.
void PlayRun::KeepTheLastCompletedLevel(engine::Engine& engine) {
    if (lastResult_ != LevelResult::Complete)
        return;
    const double deadline = engine::Time::TimeSinceStart() + kEndedLevelGraceSeconds;
    // If level 4 was completed, this runs until the stored level is no longer 4. Frame() is not
    // called here, so nothing more is counted or printed. A stop request ends the wait early.
    while (SceneProgressManager::CurrentLevel() == level_ && !StopOnSignals::Requested() &&
           engine::Time::TimeSinceStart() < deadline) {
        Act();
        engine.RunFrames(1, kFrameSeconds);
    }
}

void PlayRun::Act() {
    // When the ads use the frame, the player is not asked at all. The outcome passed on is the one
    // sampled after the previous frame.
    if (!ads_.Act(engine::Time::FrameCount(), *finger_))
        player_->Act({engine::Time::FrameCount(), levelOn_, watch_.Outcome()}, *finger_);
}

void PlayRun::OnSceneChanged(const engine::SceneInfo& next) {
    // Leaving the game scene in the middle of a level drops that level: no line is printed for it,
    // and the next game scene starts a new count.
    levelOn_ = next.name == Scenes::kGameScene;
    if (!levelOn_)
        return;
    levelEnded_ = false;
    watch_.Begin();
    player_->BeginLevel();
    const auto* flow = engine::World::FindObjectOfType<SceneProgressManager>(true);
    // The scene's own record of the level comes first; the stored level is the fallback when the
    // scene has no progress manager.
    level_ = flow ? flow->PlayedLevel() : SceneProgressManager::CurrentLevel();
    levelStart_ = engine::Time::TimeSinceStart();
    lastProgress_ = levelStart_;
    levelStartFrame_ = engine::Time::FrameCount();
}

void PlayRun::Frame() {
    // A game that never brings a level up (no game scene, no scene changer) would keep
    // the run going for ever; that is a failure, not a timeout.
    const double now = engine::Time::TimeSinceStart();
    // With the default 10 minutes the limit is 600 + 240 = 840 s since the last level start or
    // end.
    if ((!levelOn_ || levelEnded_) &&
        now - lastProgress_ > options_.maxMinutes * 60 + 2 * kEndedLevelGraceSeconds)
        throw std::runtime_error("no level came up in " +
                                 std::to_string(static_cast<int>(now - lastProgress_)) +
                                 " s of game time");
    if (!levelOn_)
        return;
    if (levelEnded_) {
        if (engine::Time::TimeSinceStart() - endedAt_ > kEndedLevelGraceSeconds) {
            // Restarts the grace period, so a reload that brings no new level is tried again after
            // another 120 s instead of on each frame.
            endedAt_ = engine::Time::TimeSinceStart();
            ReloadGameScene();
        }
        return;
    }
    watch_.Sample();
    // The outcome is tested before the time limit, so a level decided on the very frame its time
    // runs out keeps its real result.
    if (watch_.Outcome() != LevelOutcome::Playing)
        EndLevel(ResultOf(watch_.Outcome()));
    else if (LevelSeconds() > options_.maxMinutes * 60) {
        EndLevel(LevelResult::Timeout);
        ReloadGameScene();
    } else if (engine::Time::FrameCount() % 60 == 0)
        bar_.Draw(summary_.levels, options_.levels, level_, LevelSeconds());
}

void PlayRun::EndLevel(LevelResult result) {
    LevelLine line;
    line.level = level_;
    line.result = result;
    line.gameSeconds = LevelSeconds();
    line.frames = engine::Time::FrameCount() - levelStartFrame_;
    line.moves = player_->Moves();
    line.taps = player_->Taps();
    line.counts = watch_.Counts();
    summary_.Add(line);
    lastResult_ = result;
    // From here Frame() stops sampling until the next game scene, which keeps a level to a single
    // line.
    levelEnded_ = true;
    endedAt_ = engine::Time::TimeSinceStart();
    lastProgress_ = endedAt_;
    // The bar may share the terminal with the table, so it is wiped before the line is written.
    bar_.Clear();
    if (options_.json)
        out_ << LevelJson(line) << "\n" << std::flush;
    else
        table_.Row(line);
}

}  // namespace

// Only the monkey uses the seed. Bot leaves the switch and shares the final return, which also
// covers a value outside the enum.
std::unique_ptr<PlayPlayer> MakePlayer(PlayerKind kind, unsigned seed) {
    switch (kind) {
        case PlayerKind::Monkey:
            return std::make_unique<PlayMonkey>(seed);
        case PlayerKind::Idle:
            return std::make_unique<PlayIdle>();
        case PlayerKind::Bot:
            break;
    }
    return std::make_unique<PlayBot>();
}

int RunPlayCommand(const std::vector<std::string>& args) {
    // Help is looked for before parsing, so it wins even beside a wrong option, and the exit code
    // is 0.
    for (const auto& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << PlayUsage();
            return 0;
        }
    auto parsed = ParsePlayOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "deepdrop play: " << *error << "\n" << PlayUsage();
        return 2;
    }
    const PlayOptions& options = std::get<PlayOptions>(parsed);
    try {
        StopOnSignals signals;
        const auto wallStart = std::chrono::steady_clock::now();
        const auto dataFolder = engine::ResolveDataDir(options.dataDir);
        engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePreferenceStore>(
            dataFolder / engine::SqlitePreferenceStore::kFileName));
        InstallAdServices(dataFolder);
        // Tests whether the option was given, not its value, so level 0 can be asked for.
        if (options.level)
            SceneProgressManager::SetCurrentLevel(*options.level);
        engine::Random::SetSeed(options.seed);
        // Must come before the run, which boots the scene registered at index 0.
        Scenes::RegisterGameScenes();
        Scripts::Localization::LocalizationDatabase::Startup();
        PlayRun run(options, std::cout);
        run.Run();
        // A copy, because the run hands out a const reference and the wall time, setup included,
        // is filled in here.
        PlaySummary summary = run.Summary();
        summary.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (options.json)
            std::cout << SummaryJson(summary) << "\n";
        else
            PlayTable(std::cout).Summary(summary);
        return 0;
    } catch (const std::exception& e) {
        // Level lines already printed stay, but no summary follows them.
        std::cerr << "deepdrop play: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
