// The soak: the monkey plays the real game (boot, the ready screen, levels, game overs,
// retries, reloads) for a stretch of game time, and the ball may never stand still for
// more than kStillLimit seconds while a level runs and no block is held. The suite runs a
// few minutes; a long soak runs by hand:
//   DEEPDROP_SOAK_MINUTES=240 build/release/tests/e2e/play/e2e_play_soak_tests
// (the figure is game minutes in all, spread over the seeds).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/PlayMonkey.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/device/Device.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/game_flow/LevelWatch.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/scenes/GameScenes.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/SceneFixture.h"

namespace app {
namespace {

using Main::Scripts::System::SceneProgressManager;

double StillLimit() {
    if (const char* text = std::getenv("DEEPDROP_SOAK_STILL_SECONDS"); text && *text)
        return std::atof(text);
    return 5;
}
constexpr float kStillDistance = 0.02f;
// A level the monkey cannot end is left after this long, for another.
constexpr double kLevelSeconds = 90;

double SoakMinutes() {
    if (const char* text = std::getenv("DEEPDROP_SOAK_MINUTES"); text && *text)
        return std::atof(text);
    return 6;
}

// What the field holds around a cell, for the failure message: the biome, "x" broken, "."
// empty.
std::string CellsAround(const Scripts::BlockSystem::BlockManager& field, engine::Vec3 at) {
    std::ostringstream out;
    const int cx = static_cast<int>(std::lround(at.x));
    const int cy = static_cast<int>(std::lround(at.y));
    for (int y = cy + 1; y >= cy - 2; --y) {
        out << "\n  row " << y << ":";
        for (int x = cx - 2; x <= cx + 2; ++x) {
            const auto* block = field.FindBlock({x, y});
            out << " "
                << (!block             ? std::string(".")
                    : block->IsBreak() ? std::string("x")
                                       : std::to_string(block->Biome()));
        }
    }
    return out.str();
}

// Presses, drags and taps on the blocks right around the ball at any moment: the ball is
// frozen and let go again and again, and blocks are traded under it and beside it. The
// monkey plays whenever there is no ball in play (the ready screen, the buttons).
class BallPester {
  public:
    explicit BallPester(unsigned seed) : random_(seed) {}

    // False when it left the frame to the monkey.
    bool Act(engine::ScriptedPointer& finger, const Scripts::Player::Ball* ball) {
        if (!ball || (!ball->IsActive() && !held_)) {
            if (held_) {
                finger.Release();
                held_ = false;
            }
            return false;
        }
        if (held_) {
            if (--hold_ <= 0) {
                finger.Release();
                held_ = false;
            } else if (Chance(0.4)) {
                finger.Move(target_);
            }
            return true;
        }
        if (!Chance(0.15))
            return true;
        const engine::Vec3 at = ball->transform().Position();
        std::uniform_int_distribution<int> offset(-1, 1);
        const engine::Vec3 cell{std::round(at.x) + static_cast<float>(offset(random_)),
                                std::round(at.y) + static_cast<float>(offset(random_)), 0};
        switch (std::uniform_int_distribution<int>(0, 3)(random_)) {
            case 0:  // a tap inside one frame
                finger.Press(cell).Release();
                return true;
            case 1:  // a short hold
                hold_ = std::uniform_int_distribution<int>(1, 3)(random_);
                target_ = cell;
                break;
            default: {  // a drag of a cell or two
                hold_ = std::uniform_int_distribution<int>(2, 24)(random_);
                const float dx = static_cast<float>(offset(random_));
                const float dy = dx != 0 ? 0.0f : static_cast<float>(offset(random_));
                target_ = cell + engine::Vec3{dx, dy, 0} * static_cast<float>(1 + hold_ % 2);
                break;
            }
        }
        finger.Press(cell);
        held_ = true;
        return true;
    }

  private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    std::mt19937 random_;
    bool held_ = false;
    int hold_ = 0;
    engine::Vec3 target_{};
};

class BallSoakTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::PlayerPrefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Screen::SetSize(720, 1280);
        engine::Device::SetActivityExists(true);
        Scenes::RegisterGameScenes();
    }
    void TearDown() override {
        engine::Device::SetActivityExists(false);
        SceneFixture::TearDown();
        engine::PlayerPrefs::SetStore(nullptr);
    }
};

TEST_F(BallSoakTest, TheBallNeverStandsStillWhileALevelRunsAndNoBlockIsHeld) {
    const double totalSeconds = SoakMinutes() * 60;
    const double stillLimit = StillLimit();
    // Seeds and where they start: the first levels, later maps, and the far end of the
    // table where every value has grown.
    const struct {
        unsigned seed;
        int level;
    } runs[] = {{11, 0}, {23, 60}, {37, 333}, {41, 100000}, {53, 2147483640}, {64, 12}};
    const double perSeed = totalSeconds / std::size(runs);
    double played = 0;
    double ballInPlay = 0;
    int levels = 0;
    for (const auto& run : runs) {
        const unsigned seed = run.seed;
        SCOPED_TRACE("seed " + std::to_string(seed));
        Restart();
        engine::Screen::SetSize(720, 1280);
        SceneProgressManager::SetCurrentLevel(run.level);
        engine().Boot(engine::SceneRegistry::NameAt(0));
        PlayMonkey monkey(seed);
        // Every other seed pesters the ball instead of playing anywhere.
        std::optional<BallPester> pester;
        if (seed % 2 == 1)
            pester.emplace(seed);
        engine::ScriptedPointer& finger = Finger();
        double levelStart = engine::Time::TimeSinceStart();
        std::int64_t sceneGeneration = -1;
        engine::Vec3 anchor{};
        double still = 0;
        int lastDragEnd = -1;
        bool wasDragging = false;
        const double end = engine::Time::TimeSinceStart() + perSeed;
        while (engine::Time::TimeSinceStart() < end) {
            const auto* flow = SceneProgressManager::IfRegistered();
            const auto outcome =
                !flow                        ? Main::Scripts::System::LevelOutcome::Playing
                : flow->IsCompletionStored() ? Main::Scripts::System::LevelOutcome::Complete
                : flow->IsGameOver()         ? Main::Scripts::System::LevelOutcome::GameOver
                                             : Main::Scripts::System::LevelOutcome::Playing;
            const auto* ballsNow = Scripts::Player::BallManager::IfRegistered();
            if (!pester || !pester->Act(finger, ballsNow ? ballsNow->CurrentBall() : nullptr))
                monkey.Act({engine::Time::FrameCount(), flow != nullptr, outcome}, finger);
            Step();
            const double now = engine::Time::TimeSinceStart();
            flow = SceneProgressManager::IfRegistered();
            const std::int64_t generation = flow ? flow->InstanceId() : -1;
            if (generation != sceneGeneration) {
                sceneGeneration = generation;
                levelStart = now;
                still = 0;
                ++levels;
            }
            auto* changer = Main::Scripts::System::SceneChanger::Instance();
            if (flow && now - levelStart > kLevelSeconds && changer && !changer->IsChanging()) {
                SceneProgressManager::SetCurrentLevel(
                    SceneProgressManager::NextLevel(flow->PlayedLevel()));
                changer->SceneChangeAsync(changer->CurrentSceneName(), 0, 0.5f).Forget();
                levelStart = now;
            }
            const auto* field = Scripts::BlockSystem::BlockManager::IfRegistered();
            const auto* balls = Scripts::Player::BallManager::IfRegistered();
            Scripts::Player::Ball* ball = balls ? balls->CurrentBall() : nullptr;
            const bool dragging = field && field->IsDrag();
            if (wasDragging && !dragging)
                lastDragEnd = static_cast<int>(engine::Time::FrameCount());
            wasDragging = dragging;
            // The level runs once its ready panel has gone; the ball's own state is what is
            // watched (a ball left frozen with no block held is as still as one stuck).
            const engine::GameObject* readyPanel = flow ? flow->gameStartPanel.Get() : nullptr;
            const bool started = readyPanel && !readyPanel->ActiveSelf();
            // A lesson of the first levels holds the ball until its swipe is made: the game
            // waits for the player there, as it should.
            const auto* tutorial = Scripts::Tutorial::TutorialManager::IfRegistered();
            const bool lesson =
                (ball && ball->IsActiveLock()) || (tutorial && tutorial->IsWaitingForSwipe());
            const bool inPlay = flow && started && field && field->IsActive && ball &&
                                ball->gameObject().ActiveInHierarchy() && !flow->IsGoalBreak() &&
                                !flow->IsGameOver() && !dragging && !lesson;
            if (!inPlay) {
                still = 0;
                if (ball)
                    anchor = ball->transform().Position();
                continue;
            }
            const engine::Vec3 at = ball->transform().Position();
            if (engine::Vec3::Distance(at, anchor) > kStillDistance) {
                ballInPlay += engine::Time::DeltaTime();
                anchor = at;
                still = 0;
                continue;
            }
            ballInPlay += engine::Time::DeltaTime();
            still += engine::Time::DeltaTime();
            if (still > stillLimit) {
                const engine::Rigidbody* body = ball->GetComponent<engine::Rigidbody>();
                FAIL() << "the ball stood still for " << still << " s at (" << at.x << ", " << at.y
                       << ") in level " << flow->PlayedLevel() << ", frame "
                       << engine::Time::FrameCount() << " (last drag ended at frame " << lastDragEnd
                       << "); velocity " << (body ? body->Velocity().Magnitude() : -1.0f)
                       << (body && body->IsKinematic() ? ", kinematic" : "")
                       << (ball->IsActive() ? "" : ", frozen by the field")
                       << "; the field around it (biome, x broken, . empty):"
                       << CellsAround(*field, at);
            }
        }
        played += perSeed;
    }
    std::cout << "soaked " << played / 60 << " game minutes over " << levels << " levels, "
              << ballInPlay / 60 << " of them with the ball in play\n";
    EXPECT_GT(ballInPlay, played / 4) << "the monkey must get the levels going";
}

}  // namespace
}  // namespace app
