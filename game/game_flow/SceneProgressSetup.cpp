// The level setup: everything a freshly loaded game scene does before its first frame.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiText.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/ball/GemSweeper.h"
#include "game/ball/HpManager.h"
#include "game/ball/ItemSweeper.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/BlockSettings.h"
#include "game/camera/CameraManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/stage/BiomeUtility.h"
#include "game/stage/Ceiling.h"
#include "game/stage/LevelParameters.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/OptionManager.h"

namespace Scripts::GameFlow {

using BlockSystem::BlockManager;
using Player::BallManager;

// A player with no stored value starts at level 0.
int SceneProgressManager::CurrentLevel() {
    return engine::PlayerPrefs::GetInt(kCurrentLevelKey, 0);
}

void SceneProgressManager::SetCurrentLevel(int level) {
    engine::PlayerPrefs::SetInt(kCurrentLevelKey, level);
}

// Stores first and reloads second, because Setup() in the reloaded scene takes its level from the
// stored value.
void SceneProgressManager::SetLevel(int level) {
    SetCurrentLevel(level);
    if (auto* changer = Main::Scripts::System::SceneChanger::Instance())
        changer->SceneChangeAsync(changer->CurrentSceneName(), 0, 1.5f).Forget();
}

// Returns null when no board is set, so callers have to test the result.
engine::Transform* SceneProgressManager::BlackBoard() const {
    engine::GameObject* board = blackBoard.Get();
    return board ? &board->transform() : nullptr;
}

void SceneProgressManager::Awake() {
    Setup();
}

// Prepares the whole scene in one pass, then starts the level. The order matters: several steps
// read values that an earlier Init() has produced, such as the block ranges, the camera centre and
// the current ball.
void SceneProgressManager::Setup() {
    const int stored = CurrentLevel();
    const LevelSystem::LevelParameters p = LevelSystem::ComputeLevelParameters(
        stored, LevelSystem::LevelDesigner::Instance(), BlockSettings::Instance());
    // The computed level can differ from the stored one; the difference is logged and the stored
    // number is left unchanged. From here on p.level is the one in use.
    if (p.level != stored)
        engine::Log::Warning("CurrentLevel " + std::to_string(stored) +
                             " cannot be played; playing level " + std::to_string(p.level));
    _bgmClip = engine::AudioClips::Load(p.map->bgmClip);
    // The number shown is one higher than the level: level 0 appears as "Level 1".
    if (engine::UiText* text = levelText.Get())
        text->SetText("Level " + std::to_string(p.level + 1));
    if (engine::Renderer* sky = skyRenderer.Get())
        sky->SetSharedMaterial(
            engine::RenderAssets::Shared().GetMaterial(p.map->groundBackgroundMaterial));

    LevelSystem::ConfigureBiomeUtility(p);
    auto& blocks = BlockManager::Instance();
    // The mesh manager gets the base block template before blocks.Init() is called with the
    // level's layout.
    Mesh::BlockMeshManager::Instance().Init(blocks.BaseBlockTemplate());
    BlockEffectsManager::Instance().Init();
    auto& art = engine::RenderAssets::Shared();
    blocks.Init(art.GetMaterial(p.map->blockMaterial), p.width, p.floors.layerRange,
                p.floors.goalLayer, p.maxSelectableBlocks, p.firstBlockHardness,
                p.blockBaseHardness, p.map->useGravity);

    auto& camera = CameraSystems::CameraManager::Instance();
    // The side ranges and depth are read back from the block manager, so this must follow
    // blocks.Init().
    camera.Init(blocks.RangeL(), blocks.RangeR(), blocks.MaxDepth(),
                art.GetMaterial(p.map->undergroundBackgroundMaterial),
                art.GetMaterial(p.map->wallMaterial));
    // Uses the centre that the camera works out from those ranges, hence after camera.Init().
    BallManager::Instance().Init(gemSweeper.Get(), camera.CenterPositionX());
    Player::HpManager::Instance().Init(LevelSystem::kPlayerLifePoints);
    auto& ceiling = LevelSystem::Ceiling::Instance();
    // Takes the same left and right ranges as the camera, so both agree on the width of the field.
    ceiling.Init(blocks.RangeL(), blocks.RangeR(), p.ceilingDropSpeed, p.ceilingDamage);

    // The scene has to provide these three sweepers, whereas the level text and the sky renderer
    // above are optional.
    starSweeper->Init();
    coinSweeper->Init();
    gemSweeper->Init();
    UI::OptionManager::Instance().Init({starSweeper.Get(), coinSweeper.Get()});

    // The tutorial's synchronous part may load a layout into the generator before play.
    LevelSystem::BiomeUtility::ResetTutorialSettings();
    // The last argument says whether the ceiling does damage on this level; it is read from the
    // ceiling, so ceiling.Init() must have run.
    Tutorial::TutorialManager::Instance()
        .StartTutorialAsync(p.level, p.width, p.tutorialXOffset, ceiling.Damage() > 0)
        .Forget();

    // Asked for after BallManager's Init(). The character name keeps coin counts apart, with
    // "Ball" as the prefix when there is no current ball, while stars and gems use one fixed key
    // each.
    const Player::Ball* ball = BallManager::Instance().CurrentBall();
    coinSweeper->SaveInitAndLoad((ball ? ball->CharacterName() : std::string("Ball")) +
                                 "_CoinCount");
    starSweeper->SaveInitAndLoad("General_StarCount");
    gemSweeper->SaveInitAndLoad("General_GemCount");

    if (engine::GameObject* panel = gameStartPanel.Get())
        panel->SetActive(true);
    // Unset panels come back as null and are skipped.
    for (auto* hidden : {gameOverPanel.Get(), gameCompletePanel.Get(), blackBoard.Get()})
        if (hidden)
            hidden->SetActive(false);
    // Started last, so the level's coroutine finds managers, counters and panels in place.
    GameAsync().Forget();
}

}  // namespace Scripts::GameFlow
