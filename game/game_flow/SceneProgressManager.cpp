/*
 * Drives a level from scene setup to reload. Awake() prepares the managers and starts GameAsync(),
 * which runs GameProgress() under a token that either a game over or the scene's destruction can
 * cancel. Events from the blocks, ceiling, life points and stars arrive through the subscriptions
 * and merely set flags or cancel; the coroutines poll those flags and do the actual work. Both
 * endings meet in LoadScene(), and the stored level is what carries progress into the next scene.
 */
#include "game/game_flow/SceneProgressManager.h"

#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/Coroutines.h"
#include "game/audio/AudioManager.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/InputManager.h"
#include "game/blocks/BlockSettings.h"
#include "game/camera/CameraManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/rewards/StarManager.h"
#include "game/stage/BiomeUtility.h"
#include "game/stage/Ceiling.h"
#include "game/stage/LevelDesigner.h"
#include "game/stage/LevelParameters.h"
#include "game/tutorial/TutorialManager.h"

namespace Main::Scripts::System {

using ::Scripts::Player::BallManager;

namespace {

using ::Scripts::BlockSystem::BlockManager;
using ::Scripts::LevelSystem::Ceiling;

// Accepts an unset reference, so callers can pass optional panels without testing them.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

// An empty name means no material and skips the lookup.
engine::MaterialPtr MaterialNamed(const std::string& name) {
    return name.empty() ? nullptr : engine::RenderAssets::Shared().GetMaterial(name);
}

}  // namespace

int SceneProgressManager::CurrentLevel() {
    return engine::PlayerPrefs::GetInt(kCurrentLevelKey, 0);
}

// Saved at once, because the reloaded scene learns its level from this value alone.
void SceneProgressManager::SetCurrentLevel(int level) {
    engine::PlayerPrefs::SetInt(kCurrentLevelKey, level);
    engine::PlayerPrefs::Save();
}

// The level is stored before the reload is asked for, since the next setup reads it. If a scene
// change is already running, the request is dropped but the stored level stays.
void SceneProgressManager::SetLevel(int level) {
    SetCurrentLevel(level);
    if (SceneChanger* changer = SceneChanger::Instance())
        changer->SceneChangeAsync(changer->CurrentSceneName(), 0, kSetLevelFadeInDelay).Forget();
}

engine::Transform* SceneProgressManager::BlackBoard() const {
    engine::GameObject* board = blackBoard.Get();
    return board ? &board->transform() : nullptr;
}

void SceneProgressManager::GameOver() {
    if (_isGoalBreak || _isGameOver)
        return;
    // The flag goes up before the cancel, because GameAsync() reads it after catching the
    // cancellation to tell a game over from a destroyed scene.
    _isGameOver = true;
    _cts.Cancel();
    _onLevelEnd.OnNext(LevelOutcome::GameOver);
}

// Setup comes first: the chain started at the end uses the managers that SetupLevel() initialises.
void SceneProgressManager::Awake() {
    SetupLevel();
    SetShown(gameStartPanel, true);
    SetShown(gameOverPanel, false);
    SetShown(gameCompletePanel, false);
    SetShown(blackBoard, false);
    GameAsync().Forget();
}

void SceneProgressManager::SetupLevel() {
    using namespace ::Scripts::LevelSystem;
    const LevelParameters p = ComputeLevelParameters(CurrentLevel(), LevelDesigner::Instance(),
                                                     BlockSettings::Instance());
    // Keeps the level that was computed, which the parameters may have changed from the stored
    // number.
    _level = p.level;
    _bgmClip = p.map->bgmClip.empty() ? nullptr : engine::AudioClips::Load(p.map->bgmClip);
    // Levels are stored from 0 and shown from 1, so stored level 0 reads as 1.
    if (engine::UiText* text = levelText.Get())
        ::Scripts::Localization::SetLanguageText(::Scripts::Localization::Keys::kLevelNumber, *text,
                                                 {std::to_string(p.level + 1)});
    if (engine::Renderer* sky = skyRenderer.Get())
        sky->SetSharedMaterial(MaterialNamed(p.map->groundBackgroundMaterial));
    ConfigureBiomeUtility(p);
    InitManagers(p);
    ListenForTheEnd();
    // Its synchronous first part may load a layout into the generator before play.
    BiomeUtility::ResetTutorialSettings();
    if (auto* tutorial = ::Scripts::Tutorial::TutorialManager::Instance())
        tutorial->StartTutorialAsync(p.level, p.width, p.tutorialXOffset, p.ceilingDamage > 0)
            .Forget();
    LoadCounters();
}

// Initialises the managers in dependency order. If one of the seven is absent, nothing here is
// initialised, sweepers included, and the setup carries on with its next step.
void SceneProgressManager::InitManagers(const ::Scripts::LevelSystem::LevelParameters& level) {
    BlockManager* blocks = BlockManager::Instance();
    auto* meshes = ::Scripts::Mesh::BlockMeshManager::Instance();
    auto* effects = BlockEffectsManager::Instance();
    auto* camera = ::Scripts::CameraSystems::CameraManager::Instance();
    auto* balls = BallManager::Instance();
    auto* hp = ::Scripts::Player::HpManager::Instance();
    Ceiling* ceiling = Ceiling::Instance();
    if (!blocks || !meshes || !effects || !camera || !balls || !hp || !ceiling)
        return;
    meshes->Init(blocks->BaseBlockTemplate());
    effects->Init();
    blocks->Init(level);
    // MaxDepth() is read after blocks->Init(), which receives the level's layout; moving the
    // camera up would frame the field from before that.
    camera->Init(level.columns.rangeL, level.columns.rangeR, blocks->MaxDepth(),
                 MaterialNamed(level.map->undergroundBackgroundMaterial),
                 MaterialNamed(level.map->wallMaterial));
    // Needs the camera's centre, hence its place after camera->Init().
    balls->Init(gemSweeper.Get(), camera->CenterPositionX());
    hp->Init(level.lifePoints);
    ceiling->Init(level.columns.rangeL, level.columns.rangeR, level.ceilingDropSpeed,
                  level.ceilingDamage);
    if (auto* star = starSweeper.Get())
        star->Init();
    if (auto* coin = coinSweeper.Get())
        coin->Init();
    if (auto* gem = gemSweeper.Get())
        gem->Init();
}

// Each subscription captures this and is tied to the component by AddTo(), so it ends with it. A
// source that is absent is skipped, and the level then cannot end that way.
void SceneProgressManager::ListenForTheEnd() {
    if (BlockManager* blocks = BlockManager::Instance())
        blocks->Events()
            .OnGoalBroken()
            .Subscribe([this](const ::Scripts::BlockSystem::GoalBroken& goal) {
                // The event also carries breaks that are not the goal; those leave the level
                // running.
                if (goal.isGoal)
                    GoalBreak();
            })
            .AddTo(*this);
    if (Ceiling* ceiling = Ceiling::Instance())
        ceiling->OnPassedBall().Subscribe([this](const engine::Unit&) { GameOver(); }).AddTo(*this);
    if (auto* hp = ::Scripts::Player::HpManager::Instance())
        hp->OnOutOfLife().Subscribe([this](const engine::Unit&) { GameOver(); }).AddTo(*this);
    if (auto* stars = ::Scripts::Player::StarManager::Instance())
        stars->OnStarWon().Subscribe([this](::Scripts::Player::Star*) { GetStar(); }).AddTo(*this);
}

// Runs after InitManagers(), since the coin key depends on the current ball.
void SceneProgressManager::LoadCounters() {
    // Coins count per ball character; stars and gems are shared by all of them.
    const BallManager* balls = BallManager::Instance();
    const auto* ball = balls ? balls->CurrentBall() : nullptr;
    // A character named "Red" would use "Red_CoinCount"; with no current ball the key is
    // "Ball_CoinCount".
    if (auto* coin = coinSweeper.Get())
        coin->SaveInitAndLoad((ball ? ball->CharacterName() : std::string("Ball")) + "_CoinCount");
    if (auto* star = starSweeper.Get())
        star->SaveInitAndLoad("General_StarCount");
    if (auto* gem = gemSweeper.Get())
        gem->SaveInitAndLoad("General_GemCount");
}

engine::Task<> SceneProgressManager::GameAsync() {
    const engine::CancellationToken destroyToken = GetCancellationTokenOnDestroy();
    // A new source replaces the member, so a cancel made on the old one is lost; the flag test
    // below carries it over.
    _cts = engine::CancellationTokenSource();
    // A game over asked for during the setup (before there was a level to cancel) still
    // ends this level.
    if (_isGameOver)
        _cts.Cancel();
    bool canceled = false;
    {
        // The inner block limits the linked source to the play phase; the game-over screen waits
        // on the destroy token instead.
        engine::CancellationTokenSource linked =
            engine::CancellationTokenSource::CreateLinked({destroyToken, _cts.Token()});
        try {
            co_await GameProgress(linked.Token());
        } catch (const engine::OperationCanceledException&) {
            // Recorded in a flag because C++ does not allow co_await inside a catch handler.
            canceled = true;
        }
    }
    // Three cases stop here: a won level, which has already asked for its reload; a cancellation
    // without a game over; and a scene being destroyed, even if a game over came first.
    if (!canceled || !_isGameOver || destroyToken.IsCancellationRequested())
        co_return;
    // Takes the destroy token, as the level's own token is already cancelled and would end this
    // wait at once.
    co_await WaitingForGameOver(destroyToken);
    LoadScene();
}

engine::Task<> SceneProgressManager::GameProgress(engine::CancellationToken ct) {
    co_await WaitingForGameStart(ct);
    // From the moment this flag is set GameOver() returns early, so past this point just the
    // scene's destruction can cancel the chain.
    co_await engine::WaitUntil([this] { return _isGoalBreak; }, ct);
    _onLevelEnd.OnNext(LevelOutcome::Complete);
    GameEnd();
    SetShown(blackBoard, true);
    // The star may have been won already; the flag remembers it and the wait then passes.
    co_await engine::WaitUntil([this] { return _isGetStar; }, ct);
    co_await engine::Delay(kStarSeconds, ct);
    co_await WaitingForResult(ct);
    // A damaged save at the int limit stays there rather than wrapping to a negative level.
    const int level = CurrentLevel();
    // Stored before the delay, so leaving the game during those seconds keeps the advance: a
    // stored 4 is already 5.
    SetCurrentLevel(level < std::numeric_limits<int>::max() ? level + 1 : level);
    co_await engine::Delay(kAdvanceSeconds, ct);
    LoadScene();
}

// Holds the level on the ready screen until the first touch, then releases ball, ceiling and
// sound. If one of the five managers is absent it returns at once: no start event is sent, and the
// chain goes on to wait for the goal.
engine::Task<> SceneProgressManager::WaitingForGameStart(engine::CancellationToken ct) {
    auto* audio = ::Scripts::Services::AudioManager::Instance();
    auto* camera = ::Scripts::CameraSystems::CameraManager::Instance();
    Ceiling* ceiling = Ceiling::Instance();
    BallManager* balls = BallManager::Instance();
    InputManager* input = InputManager::Instance();
    if (!audio || !camera || !ceiling || !balls || !input)
        co_return;
    SetShown(gameStartPanel, true);
    // The ready screen shows the ceiling.
    camera->AddTarget(ceiling->transform(), 0, 1, kCeilingFramingRadius);
    ceiling->SetIsActive(false);
    balls->SetBallEnable(false);
    audio->PlayBGM(readyClip, readyClipVolume);
    // The counters are forced visible under a shared key; the same key must be given to
    // EndForceActive() below to release them.
    for (auto* sweeper : {coinSweeper.Get(), starSweeper.Get()})
        if (sweeper)
            sweeper->StartForceActive(kWaitingStartKey);

    co_await engine::FirstValue(input->OnTouchEnter(), ct);

    // The ball is released before the event goes out, so listeners of OnLevelStart() find play
    // already enabled.
    balls->SetBallEnable(true);
    _onLevelStart.OnNext();
    ceiling->SetIsActive(true);
    // The ceiling is switched on but told to hold for a second, giving the player a head start.
    ceiling->Wait(kCeilingPauseSeconds);
    if (engine::GameObject* panel = gameStartPanel.Get())
        if (auto* animator = panel->GetComponent<engine::Animator>())
            animator->SetTrigger(kStartTrigger);
    audio->StopBGM(readyClip);
    audio->Play(gameStartClip, kStartSoundLimit, gameStartClipVolume, 1,
                ::Scripts::Services::HapticType::LightImpact);
    for (auto* sweeper : {coinSweeper.Get(), starSweeper.Get()})
        if (sweeper)
            sweeper->EndForceActive(kWaitingStartKey);
    co_await engine::Delay(kStartSeconds, ct);
    SetShown(gameStartPanel, false);
    if (auto* hp = ::Scripts::Player::HpManager::Instance())
        hp->Hide();
    // Undoes the AddTarget() of the ready screen. It comes after the 0.5 s start delay, so the
    // ceiling stays among the camera's targets while the start panel plays out.
    camera->RemoveTarget(ceiling->transform(), kCeilingPauseSeconds);
    audio->PlayBGM(_bgmClip, bgmClipVolume);
    camera->CameraCollisionForceUpdate();
}

// Shows the result until the next button is clicked; without a button it passes straight through.
// Stars are handed over and the gem save is reset after the click, before the level number moves
// on.
engine::Task<> SceneProgressManager::WaitingForResult(engine::CancellationToken ct) {
    SetShown(gameCompletePanel, true);
    if (engine::Button* next = nextButton.Get())
        co_await engine::FirstValue(next->OnClickAsObservable(), ct);
    SetShown(gameCompletePanel, false);
    if (auto* stars = ::Scripts::Player::StarManager::Instance())
        stars->GetStars();
    if (auto* gem = gemSweeper.Get())
        gem->ResetSave();
}

// Play input is switched off before the field is shut down and the panel appears, leaving the
// retry button to continue. With no button set, the reload follows immediately.
engine::Task<> SceneProgressManager::WaitingForGameOver(engine::CancellationToken ct) {
    if (InputManager* input = InputManager::Instance())
        input->SetIsActive(false);
    GameDisable();
    SetShown(gameOverPanel, true);
    if (engine::Button* retry = retryButton.Get())
        co_await engine::FirstValue(retry->OnClickAsObservable(), ct);
}

// The winning counterpart of GameDisable(): ceiling and blocks stop in the same way, but the balls
// are told to complete instead of being disabled and destroyed.
void SceneProgressManager::GameEnd() {
    if (Ceiling* ceiling = Ceiling::Instance())
        ceiling->SetIsActive(false);
    if (BlockManager* blocks = BlockManager::Instance())
        blocks->IsActive = false;
    if (BallManager* balls = BallManager::Instance())
        balls->Complete();
    HideDisableUIs();
}

// The ball is disabled and the blocks stopped before the ball is destroyed, so play has halted by
// the time it goes.
void SceneProgressManager::GameDisable() {
    if (Ceiling* ceiling = Ceiling::Instance())
        ceiling->SetIsActive(false);
    if (BallManager* balls = BallManager::Instance())
        balls->SetBallEnable(false);
    if (BlockManager* blocks = BlockManager::Instance())
        blocks->IsActive = false;
    if (BallManager* balls = BallManager::Instance())
        balls->BallDestroy();
    HideDisableUIs();
}

void SceneProgressManager::HideDisableUIs() {
    for (const auto& ui : disableUIs)
        SetShown(ui, false);
}

// Reloads the scene by its current name, which serves both endings: the stored level decides
// whether it is the next level or a retry. The changer outlives this scene, so the task can be
// left to run by itself.
void SceneProgressManager::LoadScene() {
    if (SceneChanger* changer = SceneChanger::Instance())
        changer->SceneChangeAsync(changer->CurrentSceneName(), 0, kReloadFadeInDelay).Forget();
}

}  // namespace Main::Scripts::System
