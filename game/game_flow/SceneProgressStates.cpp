// The game state machine: one level from the ready screen to the reload after it.
// All waits run on scaled game time, tested once per frame, so a hit stop stretches
// them.

#include "engine/animation/Animator.h"
#include "engine/tasks/FirstValue.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/ball/GemSweeper.h"
#include "game/ball/HpManager.h"
#include "game/ball/ItemSweeper.h"
#include "game/ball/StarManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/InputManager.h"
#include "game/camera/CameraManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/stage/Ceiling.h"

namespace Scripts::GameFlow {

using engine::CancellationToken;
using engine::Task;
using Player::BallManager;
using Services::AudioManager;

namespace {

constexpr float kCeilingFramingRadius = 0.1f;
// Twice kAfterFirstTapSeconds, so the hold asked of the ceiling at the tap is longer than the
// pause the ready panel gets.
constexpr float kCeilingHoldSeconds = 1;
constexpr float kCeilingReleaseSeconds = 1;
constexpr double kAfterFirstTapSeconds = 0.5;
constexpr double kAfterStarSeconds = 0.5;
constexpr double kBeforeReloadSeconds = 3;
constexpr float kReloadFadeInDelay = 0.5f;
constexpr float kStartClipRepeatLimit = 0.1f;

// Get() gives null for a reference with no object behind it, so a panel or UI entry left empty in
// the scene is passed over.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get())
        go->SetActive(active);
}

}  // namespace

// The first result stands: once the goal is broken a loss is ignored, and a second call does
// nothing.
void SceneProgressManager::GameOver() {
    if (_isGoalBreak || _isGameOver)
        return;
    // Set before Cancel(), because the handler in GameAsync reads this flag to tell a loss from a
    // scene teardown.
    _isGameOver = true;
    if (_cts)
        _cts->Cancel();
}

// Runs the level under a token that either the object's destruction or GameOver() can cancel. Both
// arrive as the same exception, from whichever wait GameProgress is in, and _isGameOver decides
// what follows: quiet end or retry screen.
Task<> SceneProgressManager::GameAsync() {
    const CancellationToken destroyToken = GetCancellationTokenOnDestroy();
    _cts = std::make_unique<engine::CancellationTokenSource>();
    auto linked = engine::CancellationTokenSource::CreateLinked({destroyToken, _cts->Token()});
    try {
        co_await GameProgress(linked.Token());
    } catch (const engine::OperationCanceledException&) {
        if (!_isGameOver)
            co_return;  // the scene is going: end quietly
    }
    // A won level also gets here, but with the flag clear, since GameOver() refuses once
    // _isGoalBreak is set.
    if (_isGameOver) {
        // Takes destroyToken, not the linked one: GameOver() has already cancelled that, and a
        // wait on it would end before the player could press retry.
        co_await WaitingForGameOver(destroyToken);
        LoadScene();
    }
}

// The winning path in order: start, goal, star, result panel, reload. Each wait takes ct, so a
// cancel leaves at the current wait and none of the later steps run.
Task<> SceneProgressManager::GameProgress(CancellationToken ct) {
    co_await WaitingForGameStart(ct);
    co_await engine::WaitUntil([this] { return _isGoalBreak; }, ct);
    GameEnd();
    SetActive(blackBoard, true);
    // Polls a flag, not an event, so a star collected before this line is reached still counts.
    co_await engine::WaitUntil([this] { return _isGetStar; }, ct);
    co_await engine::Delay(kAfterStarSeconds, engine::DelayType::Scaled, ct);
    co_await WaitingForResult(ct);
    // Raised before the closing delay, so the reload starts with the new level number already set.
    // The retry path skips this line and reloads the same level.
    SetCurrentLevel(CurrentLevel() + 1);
    co_await engine::Delay(kBeforeReloadSeconds, engine::DelayType::Scaled, ct);
    LoadScene();
}

// Sets up the ready screen, sleeps until the first touch, then undoes that setup step by step.
// What is switched off, forced or added before the wait has its counterpart after it, so a change
// to one half needs the same change in the other.
Task<> SceneProgressManager::WaitingForGameStart(CancellationToken ct) {
    SetActive(gameStartPanel, true);
    auto& camera = CameraSystems::CameraManager::Instance();
    auto& ceiling = LevelSystem::Ceiling::Instance();
    camera.AddTarget(ceiling.transform(), 0, 1, kCeilingFramingRadius);
    ceiling.SetIsActive(false);
    BallManager::Instance().SetBallEnable(false);
    AudioManager::Instance().PlayBGM(readyClip, readyClipVolume);
    // Forced on under a key; the EndForceActive calls after the tap must pass the same one to end
    // this request.
    coinSweeper->StartForceActive(kWaitingStartKey);
    starSweeper->StartForceActive(kWaitingStartKey);

    co_await engine::FirstValue(InputManager::Instance().OnTouchEnter(), ct);

    BallManager::Instance().SetBallEnable(true);
    ceiling.SetIsActive(true);
    ceiling.Wait(kCeilingHoldSeconds);
    // The trigger goes out while the panel is still active. The panel is hidden only after the 0.5
    // s delay, which leaves the animation time to be seen.
    if (engine::GameObject* panel = gameStartPanel.Get())
        if (auto* animator = panel->GetComponent<engine::Animator>())
            animator->SetTrigger(kStartTrigger);
    AudioManager::Instance().StopBGM(readyClip);
    AudioManager::Instance().Play(gameStartClip, kStartClipRepeatLimit, gameStartClipVolume, 1,
                                  Services::HapticType::LightImpact);
    coinSweeper->EndForceActive(kWaitingStartKey);
    starSweeper->EndForceActive(kWaitingStartKey);
    co_await engine::Delay(kAfterFirstTapSeconds, engine::DelayType::Scaled, ct);

    SetActive(gameStartPanel, false);
    Player::HpManager::Instance().Hide();
    // Pairs with AddTarget above; the ceiling takes part in the framing from the ready screen
    // until half a second after the tap.
    camera.RemoveTarget(ceiling.transform(), kCeilingReleaseSeconds);
    AudioManager::Instance().PlayBGM(_bgmClip, bgmClipVolume);
    camera.CameraCollisionForceUpdate();
}

// Stars are granted and the gem save reset only after the press on next, so a cancel while the
// panel is open does neither.
Task<> SceneProgressManager::WaitingForResult(CancellationToken ct) {
    SetActive(gameCompletePanel, true);
    co_await engine::FirstValue(nextButton->OnClickAsObservable(), ct);
    SetActive(gameCompletePanel, false);
    Player::StarManager::Instance().GetStars();
    gemSweeper->ResetSave();
}

// Stops touch input and the field before the panel appears, then returns on the retry press. The
// reload is left to GameAsync.
Task<> SceneProgressManager::WaitingForGameOver(CancellationToken ct) {
    InputManager::Instance().SetIsActive(false);
    GameDisable();
    SetActive(gameOverPanel, true);
    co_await engine::FirstValue(retryButton->OnClickAsObservable(), ct);
}

// The winning stop: the balls are handed to Complete(), whereas GameDisable, for a loss, disables
// and destroys them.
void SceneProgressManager::GameEnd() {
    LevelSystem::Ceiling::Instance().SetIsActive(false);
    BlockSystem::BlockManager::Instance().IsActive = false;
    BallManager::Instance().Complete();
    HideDisableUIs();
}

void SceneProgressManager::GameDisable() {
    LevelSystem::Ceiling::Instance().SetIsActive(false);
    BallManager::Instance().SetBallEnable(false);
    BlockSystem::BlockManager::Instance().IsActive = false;
    BallManager::Instance().BallDestroy();
    HideDisableUIs();
}

void SceneProgressManager::HideDisableUIs() {
    for (const auto& ui : disableUIs)
        SetActive(ui, false);
}

// Both endings come through here. The change is started and not awaited, so the calling task can
// finish while the scene is being replaced; without a SceneChanger nothing happens.
void SceneProgressManager::LoadScene() {
    if (auto* changer = Main::Scripts::System::SceneChanger::Instance())
        changer->SceneChangeAsync(changer->CurrentSceneName(), 0, kReloadFadeInDelay).Forget();
}

}  // namespace Scripts::GameFlow
