#pragma once
// One level of the game scene, from its setup to the reload that follows it.
//
// Setup (SceneProgressSetup.cpp): when the game scene's SceneProgressManager wakes, it
// reads the stored level, derives the level's values from the table, and initialises
// every other manager of the scene in a fixed order; then it starts the state machine.
// Build it last in the scene, so every manager it initialises is awake.
//
// State machine (SceneProgressStates.cpp): a chain of tasks. The phase is simply the
// point the chain has reached: ready -> starting -> playing -> goal -> result ->
// advancing, or, when GameOver cancels the level before the goal breaks, game over.
// Every level runs in a freshly loaded scene, so the flags are never reset.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/kit/MonoSingleton.h"

namespace engine {
class Animator;
class Button;
class Renderer;
class Transform;
class UiText;
}  // namespace engine
namespace Scripts::Player {
class GemSweeper;
class ItemSweeper;
}  // namespace Scripts::Player

namespace Scripts::GameFlow {

class SceneProgressManager : public VelmoraKit::Common::MonoSingleton<SceneProgressManager> {
  public:
    static constexpr const char* kCurrentLevelKey = "CurrentLevel";
    static constexpr const char* kWaitingStartKey = "WaitingStart";
    static constexpr const char* kStartTrigger = "StartTrigger";

    // --- scene data ---
    float bgmClipVolume = 0.5f;
    engine::AudioClipPtr readyClip;
    float readyClipVolume = 0.5f;
    engine::AudioClipPtr gameStartClip;
    float gameStartClipVolume = 1;
    engine::Ref<engine::GameObject> gameStartPanel;  // with an Animator
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> gameCompletePanel;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::GameObject> blackBoard;
    std::vector<engine::Ref<engine::GameObject>> disableUIs;
    engine::Ref<Player::ItemSweeper> coinSweeper;
    engine::Ref<Player::ItemSweeper> starSweeper;
    engine::Ref<Player::GemSweeper> gemSweeper;
    engine::Ref<engine::UiText> levelText;      // optional
    engine::Ref<engine::Renderer> skyRenderer;  // optional

    // --- the stored level (0-based; the player sees it plus 1) ---
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
    // Stores the level and reloads the game scene with it (the debug panel's jump).
    void SetLevel(int level);

    engine::Transform* BlackBoard() const;

    // --- end-of-level flags; each idempotent, returns at once ---
    // Ignored once the goal broke or the game is over.
    void GameOver();
    void GoalBreak() { _isGoalBreak = true; }
    void GetStar() { _isGetStar = true; }

    bool IsGameOver() const { return _isGameOver; }
    bool IsGoalBreak() const { return _isGoalBreak; }
    bool IsGetStar() const { return _isGetStar; }

  protected:
    void Awake() override;

  private:
    void Setup();

    engine::Task<> GameAsync();
    engine::Task<> GameProgress(engine::CancellationToken ct);
    engine::Task<> WaitingForGameStart(engine::CancellationToken ct);
    engine::Task<> WaitingForResult(engine::CancellationToken ct);
    engine::Task<> WaitingForGameOver(engine::CancellationToken ct);
    void GameEnd();
    void GameDisable();
    void HideDisableUIs();
    static void LoadScene();

    bool _isGameOver = false;
    bool _isGoalBreak = false;
    bool _isGetStar = false;
    std::unique_ptr<engine::CancellationTokenSource> _cts;
    engine::AudioClipPtr _bgmClip;
};

}  // namespace Scripts::GameFlow
