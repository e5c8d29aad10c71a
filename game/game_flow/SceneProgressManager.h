#pragma once
// Runs one level of the game scene. At its creation it sets the level up (reads the
// stored level, derives the level's parameters, initialises the scene's managers in a
// fixed order, listens for the level's end: the goal broken, the star won, the ceiling
// past the ball, the last life point lost) and starts the level's chain without
// awaiting it:
//
//   ready (until the first touch) -> starting (0.5 s) -> playing
//     -> goal broken -> star collected, 0.5 s -> result (next button)
//        -> stored level + 1 -> 3 s -> reload
//     -> GameOver() -> game-over screen (retry button) -> reload, same level
//
// The phase is the point the chain has reached; there is no state variable. GameOver()
// cancels the chain in any phase before the goal breaks and is ignored after it, so a
// won level always runs to its end. Destroying the scene cancels every phase without
// loading a scene. Every level runs in a freshly loaded scene, so the flags are never
// reset. All waits are on scaled game time.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Cancellation.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/game_flow/LevelWatch.h"
#include "game/kit/MonoSingleton.h"
#include "game/rewards/GemSweeper.h"
#include "game/rewards/ItemSweeper.h"

namespace engine {
class Renderer;
}
namespace Scripts::LevelSystem {
struct LevelParameters;
}

namespace Main::Scripts::System {

class SceneProgressManager : public VelmoraKit::Common::MonoSingleton<SceneProgressManager> {
  public:
    static constexpr const char* kCurrentLevelKey = "CurrentLevel";
    static constexpr const char* kWaitingStartKey = "WaitingStart";
    static constexpr const char* kStartTrigger = "StartTrigger";
    static constexpr float kStartSeconds = 0.5f;
    static constexpr float kStarSeconds = 0.5f;
    static constexpr float kAdvanceSeconds = 3.0f;
    static constexpr float kReloadFadeInDelay = 0.5f;
    static constexpr float kSetLevelFadeInDelay = 1.5f;
    static constexpr float kStartSoundLimit = 0.1f;
    static constexpr float kCeilingFramingRadius = 0.1f;
    static constexpr float kCeilingPauseSeconds = 1.0f;

    // --- scene settings ---
    float bgmClipVolume = 1;
    engine::AudioClipPtr readyClip;
    float readyClipVolume = 1;
    engine::AudioClipPtr gameStartClip;
    float gameStartClipVolume = 1;
    engine::Ref<engine::GameObject> gameStartPanel;  // with an Animator for "StartTrigger"
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> gameCompletePanel;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::GameObject> blackBoard;
    std::vector<engine::Ref<engine::GameObject>> disableUIs;
    engine::Ref<::Scripts::Player::ItemSweeper> coinSweeper;
    engine::Ref<::Scripts::Player::ItemSweeper> starSweeper;
    engine::Ref<::Scripts::Player::GemSweeper> gemSweeper;
    engine::Ref<engine::UiText> levelText;      // optional
    engine::Ref<engine::Renderer> skyRenderer;  // optional

    // --- the stored level (0-based; shown plus 1) ---
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
    // Stores `level` and reloads the current scene behind a fade (1.5 s delay).
    void SetLevel(int level);
    // Where the black board stands (stars are placed in front of it).
    engine::Transform* BlackBoard() const;

    // --- the end of a level; each is idempotent and returns at once ---
    void GameOver();
    void GoalBreak() { _isGoalBreak = true; }
    void GetStar() { _isGetStar = true; }

    bool IsGameOver() const { return _isGameOver; }
    bool IsGoalBreak() const { return _isGoalBreak; }
    bool IsGetStar() const { return _isGetStar; }
    // The level this scene plays, as the setup read it.
    int PlayedLevel() const { return _level; }

    // Play began (the first touch released the ball); play ended, at the goal or in a
    // game over. Each at most once per level, for whatever follows play from above.
    engine::Observable<engine::Unit> OnLevelStart() const { return _onLevelStart; }
    engine::Observable<LevelOutcome> OnLevelEnd() const { return _onLevelEnd; }

  protected:
    void Awake() override;

  private:
    void SetupLevel();
    void InitManagers(const ::Scripts::LevelSystem::LevelParameters& level);
    void ListenForTheEnd();
    void LoadCounters();

    engine::Task<> GameAsync();
    engine::Task<> GameProgress(engine::CancellationToken ct);
    engine::Task<> WaitingForGameStart(engine::CancellationToken ct);
    engine::Task<> WaitingForResult(engine::CancellationToken ct);
    engine::Task<> WaitingForGameOver(engine::CancellationToken ct);
    void GameEnd();
    void GameDisable();
    static void LoadScene();
    void HideDisableUIs();

    bool _isGameOver = false;
    bool _isGoalBreak = false;
    bool _isGetStar = false;
    engine::CancellationTokenSource _cts;
    engine::AudioClipPtr _bgmClip;
    int _level = 0;
    engine::Subject<engine::Unit> _onLevelStart;
    engine::Subject<LevelOutcome> _onLevelEnd;
};

}  // namespace Main::Scripts::System
