#include "game/scenes/BlockScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiElements.h"
#include "game/audio/AudioSetup.h"
#include "game/audio/GameClips.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/InputManager.h"
#include "game/blocks/BlockSettings.h"
#include "game/game_flow/GameStateReport.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/hints/HintCoordinator.h"
#include "game/rewards/FieldRewards.h"
#include "game/rewards/StarManager.h"
#include "game/scenes/AdsUi.h"
#include "game/scenes/BallTemplate.h"
#include "game/scenes/BlockFieldRig.h"
#include "game/scenes/CameraRig.h"
#include "game/scenes/CeilingTemplate.h"
#include "game/scenes/CounterUi.h"
#include "game/scenes/FlowPanels.h"
#include "game/scenes/HeartsDisplay.h"
#include "game/scenes/RewardTemplates.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/TouchSurface.h"
#include "game/scenes/TutorialObjects.h"
#include "game/stage/Ceiling.h"
#include "game/stage/LevelParameters.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/OptionManager.h"

namespace Scenes {

namespace {

using Main::Scripts::System::SceneProgressManager;

constexpr float kBallStartHeight = 2;
constexpr float kSkyDepth = 12;
// A move hint appears after this long without a touch of the field (levels 1 to 10).
constexpr float kHintQuietSeconds = 5;

engine::MeshRenderer& BuildQuad(const char* name, engine::Vec3 at, engine::Vec3 scale) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(at);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::RenderAssets::Shared().GetMesh("quad"));
    return object.AddComponent<engine::MeshRenderer>();
}

}  // namespace

void BuildBlockScene() {
    using namespace Scripts;
    using VelmoraKit::Common::AddManager;
    // The block material follows the level's map; the setup reads the same level again.
    const auto level = LevelSystem::ComputeLevelParameters(SceneProgressManager::CurrentLevel(),
                                                           LevelSystem::LevelDesigner::Instance(),
                                                           BlockSettings::Instance());
    AddSceneBasics();
    Services::AddAudioManager(engine::GameObject::Create("AudioManager"));

    const CameraRig rig = BuildCameraRig();
    LevelSystem::Ceiling& ceiling = LevelSystem::Ceiling::Register(BuildCeiling());
    BuildTouchSurface();
    BuildBlockEffects();
    Player::Ball& ball = BuildBall({0, kBallStartHeight, 0});
    ceiling.ball = &ball.gameObject();
    BlockSystem::BlockManager& field =
        BuildBlockField(level.map->blockMaterial, rig.camera->gameObject(), &ball);

    engine::MeshRenderer& sky =
        BuildQuad("Sky", {0, 8, kSkyDepth}, {static_cast<float>(level.width) + 1, 16, 1});
    sky.SetSortingOrder(-100);

    const RewardEffects effects = BuildRewardWorld();
    engine::RectTransform& hud = engine::CreateCanvas("HUD");
    const RewardCounters counters =
        BuildCounters(hud, {effects.coins, effects.stars, effects.gems});
    BuildDepthGauge(hud);
    BuildHeartsDisplay();

    // What the field's news sets off above it.
    Player::ConnectFieldRewards(field);
    if (auto* balls = Player::BallManager::Instance())
        balls->FollowField(field.Events());
    auto& hints = AddManager<HintCoordinator>();
    hints.interval = kHintQuietSeconds;
    hints.ListenTo(field.Events());
    if (auto* input = InputManager::Instance()) {
        input->OnTouchEnter()
            .Subscribe([&hints](const engine::Unit&) { hints.OnPlayerTouch(); })
            .AddTo(hints);
        input->OnTouchStay()
            .Subscribe([&hints](const engine::Unit&) { hints.OnPlayerTouch(); })
            .AddTo(hints);
    }
    BuildTutorialObjects(AddManager<Tutorial::TutorialManager>(), hints);

    engine::GameObject::Create("GameStateReport")
        .AddComponent<Main::Scripts::System::GameStateReport>();
    auto& flow = AddManager<SceneProgressManager>();
    flow.readyClip = engine::AudioClips::Load(Services::GameClips::ReadyJingle);
    flow.gameStartClip = engine::AudioClips::Load(Services::GameClips::GameStartJingle);
    flow.coinSweeper = counters.coin;
    flow.starSweeper = counters.star;
    flow.gemSweeper = counters.gem;
    flow.skyRenderer = &sky;
    BuildFlowPanels(flow);
    BuildGameSceneAds(flow, counters.coin);
    if (auto* stars = Player::StarManager::Instance())
        stars->backdrop = flow.blackBoard;

    AddManager<UI::OptionManager>().Init({counters.star, counters.coin});
}

}  // namespace Scenes
