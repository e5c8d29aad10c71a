/*
 * Assembles the playable level scene in one pass and joins its parts through event subscriptions.
 * BuildBlockScene works out the level first, then builds the world, the HUD, the managers and the
 * screens, with later steps taking references made by earlier ones. Several managers are looked up
 * through Instance(), and a null there silently leaves out the wiring that depends on it, so the
 * builders that add them have to run before the lookups. Subscriptions are tied with AddTo to a
 * component whose life bounds theirs.
 */
#include "game/scenes/BlockScene.h"

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiElements.h"
#include "game/ads/GDPR.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSetup.h"
#include "game/audio/GameClips.h"
#include "game/ball/Ball.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BreakClips.h"
#include "game/block_field/InputManager.h"
#include "game/blocks/BlockSettings.h"
#include "game/game_flow/GameStateReport.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/hints/HintCoordinator.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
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
#include "game/scenes/HudUi.h"
#include "game/scenes/OptionsUi.h"
#include "game/scenes/RewardTemplates.h"
#include "game/scenes/SaveNoticeUi.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/TouchSurface.h"
#include "game/scenes/TutorialObjects.h"
#include "game/stage/Ceiling.h"
#include "game/stage/LevelParameters.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AimingCameraHold.h"
#include "game/ui/FieldViewport.h"
#include "game/ui/LevelSelectScreen.h"
#include "game/ui/OptionManager.h"
#include "game/ui/ParticleTrigger.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UiStateReport.h"

namespace Scenes {

namespace {

using Main::Scripts::System::SceneProgressManager;
namespace Localization = Scripts::Localization;

constexpr float kBallStartHeight = 2;
constexpr float kSkyDepth = 12;
// A move hint appears after this long without a touch of the field (levels 1 to 10).
constexpr float kHintQuietSeconds = 5;

// No material is set here. The renderer is returned so that its holder can choose one; the sky's
// goes on to the SceneProgressManager.
engine::MeshRenderer& BuildQuad(const char* name, engine::Vec3 at, engine::Vec3 scale) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(at);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::RenderAssets::Shared().GetMesh("quad"));
    return object.AddComponent<engine::MeshRenderer>();
}

// The result screens hear how the level goes: the clock from the first touch to the
// goal, what each broken body and the goal give, the star, and why a level is lost.
void TellResultScreens(const FlowScreens& results, Scripts::BlockSystem::BlockManager& field,
                       int level) {
    using namespace Scripts;
    // The callbacks below hold these handles in place of raw pointers, so one that runs after a
    // screen is gone gets null from Get() and does nothing.
    engine::Ref<UI::ResultScreen> complete = results.complete;
    engine::Ref<UI::ResultScreen> over = results.gameOver;
    // Both screens are needed: if either is missing, neither is told anything.
    if (!complete || !over)
        return;
    complete->level = over->level = level;
    // Calls `tell` on each screen that still exists, so the loss of one does not silence the
    // other. The handles are captured by value because the subscriptions that copy this lambda
    // outlive the function.
    auto each = [complete, over](auto&& tell) {
        for (const auto& screen : {complete, over})
            if (UI::ResultScreen* s = screen.Get())
                tell(*s);
    };
    // Every touch is passed on, not just the first, so LevelStarted has to cope with repeated
    // calls. This subscription and the two on the field tell both screens but are tied to the
    // level-complete one.
    if (auto* input = InputManager::Instance())
        input->OnTouchEnter()
            .Subscribe([each](const engine::Unit&) {
                each([](UI::ResultScreen& s) { s.LevelStarted(); });
            })
            .AddTo(*complete);
    field.Events()
        .OnBlockBroken()
        .Subscribe([each](const BlockSystem::BlockBroken& broken) {
            each([&broken](UI::ResultScreen& s) { s.BodyBroken(broken.experience, broken.coins); });
        })
        .AddTo(*complete);
    field.Events()
        .OnGoalBroken()
        .Subscribe([each](const BlockSystem::GoalBroken& goal) {
            // The event can also arrive with isGoal false; such a break is not reported as
            // reaching the goal.
            if (goal.isGoal)
                each([&goal](UI::ResultScreen& s) { s.GoalReached(goal.coins); });
        })
        .AddTo(*complete);
    // Only the level-complete screen hears of the star. The two losses below go only to the
    // game-over screen, and are tied to it.
    if (auto* stars = Player::StarManager::Instance())
        stars->OnStarWon()
            .Subscribe([complete](Player::Star*) {
                if (UI::ResultScreen* s = complete.Get())
                    s->StarWon();
            })
            .AddTo(*complete);
    if (auto* ceiling = LevelSystem::Ceiling::Instance())
        ceiling->OnPassedBall()
            .Subscribe([over](const engine::Unit&) {
                if (UI::ResultScreen* s = over.Get())
                    s->Lost(UI::LossReason::Ceiling);
            })
            .AddTo(*over);
    if (auto* hp = Player::HpManager::Instance())
        hp->OnOutOfLife()
            .Subscribe([over](const engine::Unit&) {
                if (UI::ResultScreen* s = over.Get())
                    s->Lost(UI::LossReason::Hearts);
            })
            .AddTo(*over);
}

// Sounds of the scene that belong to no one manager: a heart that breaks, and a burst of
// sparks (ParticleTrigger) where the goal breaks.
void BuildSceneSounds(Scripts::BlockSystem::BlockManager& field) {
    using namespace Scripts;
    if (auto* hp = Player::HpManager::Instance()) {
        // The clip is loaded once and kept by the callback, while the audio manager is looked up
        // at each event, so a missing manager means silence and not a stale pointer. The event's
        // number is ignored: each event makes one sound.
        engine::AudioClipPtr clip = engine::AudioClips::Load(Services::GameClips::HeartBreak);
        hp->OnHeartsBroken()
            .Subscribe([clip](int) {
                if (auto* audio = Services::AudioManager::Instance())
                    audio->Play(clip, 0.1f, 1, 1, Services::HapticType::HeavyImpact);
            })
            .AddTo(*hp);
    }
    engine::GameObject& burstObject = engine::GameObject::Create("GoalBurst");
    auto& burst = burstObject.AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& settings = burst.Settings();
    settings.playOnAwake = false;
    settings.looping = false;
    settings.duration = 1;
    settings.rateOverTime = 0;
    // With a zero rate, all the particles come from this burst: 40 at time 0 of each play.
    settings.bursts = {{0, 40}};
    settings.shape = engine::ParticleShape::Circle;
    settings.shapeRadius = 1.5f;
    settings.startSpeed = {3, 7};
    settings.startLifetime = {0.5f, 1.0f};
    settings.startSize = {0.15f, 0.3f};
    settings.startColor = {1, 0.9f, 0.45f, 1};
    settings.drag = 1.5f;
    settings.useUnscaledTime = true;  // the goal's hit stop slows everything else
    // One burst of 40 fits with room for 24 more; a larger burst needs this raised with it.
    burst.SetCapacity(64);
    burstObject.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(
        engine::RenderAssets::Shared().GetMaterial("mat_particle_spark"));
    auto& trigger = burstObject.AddComponent<UI::ParticleTrigger>();
    trigger.particleSystemToPlay = &burst;
    // Taken as a handle because the callback belongs to the field's event and checks that the
    // trigger still exists before it moves and plays it.
    engine::Ref<UI::ParticleTrigger> handle = &trigger;
    // Unlike TellResultScreens, this does not test isGoal, so the sparks play for every GoalBroken
    // event.
    field.Events()
        .OnGoalBroken()
        .Subscribe([handle](const BlockSystem::GoalBroken& goal) {
            if (UI::ParticleTrigger* t = handle.Get()) {
                // Moved before playing, since the burst comes at time 0 and would otherwise start
                // from the previous place. The step of -1 in z brings it off the field's plane, to
                // the side away from the sky.
                t->transform().SetPosition(goal.position + engine::Vec3{0, 0, -1});
                t->PlayParticle();
            }
        })
        .AddTo(trigger);
}

}  // namespace

// The order of the steps matters throughout: most of them use an object or a manager made further
// up. When moving one, check both the references it takes and the Instance() lookups inside the
// functions it calls.
void BuildBlockScene() {
    using namespace Scripts;
    using VelmoraKit::Common::AddManager;
    // The block material follows the level's map; the setup reads the same level again.
    const auto level = LevelSystem::ComputeLevelParameters(SceneProgressManager::LevelToPlay(),
                                                           LevelSystem::LevelDesigner::Instance(),
                                                           BlockSettings::Instance());
    AddSceneBasics();
    Services::AddAudioManager(engine::GameObject::Create("AudioManager"));

    const CameraRig rig = BuildCameraRig();
    // The ceiling is registered before the ball exists, so its `ball` is filled in separately once
    // BuildBall has returned.
    LevelSystem::Ceiling& ceiling = LevelSystem::Ceiling::Register(BuildCeiling());
    BuildTouchSurface();
    BuildBlockEffects();
    Player::Ball& ball = BuildBall({0, kBallStartHeight, 0});
    ceiling.ball = &ball.gameObject();
    // The field spawns around the camera's object, so the rig has to be built first. The level's
    // map is read without a null test and must be present.
    BlockSystem::BlockManager& field =
        BuildBlockField(level.map->blockMaterial, rig.camera->gameObject(), &ball);

    // The sky is one unit wider than the level: a width of 7 gives a scale of 8. Its depth of 12
    // puts it behind the ball's plane at z 0.
    engine::MeshRenderer& sky =
        BuildQuad("Sky", {0, 8, kSkyDepth}, {static_cast<float>(level.width) + 1, 16, 1});
    // Far below the ball's sorting order of 20, so the backdrop is drawn under it.
    sky.SetSortingOrder(-100);

    // Made before the HUD, which takes the coin, star and gem effects as its input.
    const RewardEffects effects = BuildRewardWorld();
    const Hud hud = BuildHud({effects.coins, effects.stars, effects.gems});
    const RewardCounters& counters = hud.counters;
    BuildHeartsDisplay();
    // The field is seen between the HUD's top band and the banner's strip.
    auto& fieldView = rig.camera->gameObject().AddComponent<UI::FieldViewport>();
    fieldView.camera = rig.camera;
    fieldView.top = hud.band;
    fieldView.bottom = hud.bannerStrip;

    // What the field's news sets off above it.
    Player::ConnectFieldRewards(field);
    // BuildBall added this manager above; if this ran before it, the lookup could find nothing and
    // the ball would not follow the field's events.
    if (auto* balls = Player::BallManager::Instance())
        balls->FollowField(field.Events());
    auto& hints = AddManager<HintCoordinator>();
    hints.interval = kHintQuietSeconds;
    hints.ListenTo(field.Events());
    if (auto* input = InputManager::Instance()) {
        // Both the start of a touch and its continuation count as activity. With the start alone,
        // a finger held for more than kHintQuietSeconds would pass for a quiet spell. The
        // callbacks hold `hints` by reference, which is why they are tied to its lifetime.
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
    // The sweepers are the HUD's counters, so BuildHud has to come before this. The coin counter
    // is also passed to BuildGameSceneAds, so that a reward reaches the same counter as the coins
    // won in play.
    flow.coinSweeper = counters.coin;
    flow.starSweeper = counters.star;
    flow.gemSweeper = counters.gem;
    flow.skyRenderer = &sky;
    // The panels are built on the flow manager after its clips, counters and sky are set. The
    // screens and buttons returned here are used by TellResultScreens and by the state report at
    // the end.
    const FlowScreens results = BuildFlowPanels(flow);
    BuildGameSceneAds(flow, counters.coin);
    // Read only after BuildFlowPanels has been given `flow`; taken earlier, the board might not be
    // set yet.
    if (auto* stars = Player::StarManager::Instance())
        stars->backdrop = flow.blackBoard;
    // Comes after the ball, the ceiling, the hearts and the reward world, because it looks up
    // their managers and skips those it does not find.
    TellResultScreens(results, field, level.level);

    auto& options = AddManager<UI::OptionManager>();
    const OptionsScreens screens = BuildOptionsPanel(options, *hud.settingsButton);
    // The ads' consent, asked again when the player wants: the house network's dialog
    // comes up over the panel and its answer goes to the attribution at once.
    const UI::OptionRow consent = options.AddRow("Ad consent", "Change");
    Localization::SetLanguageText(Localization::Keys::kAdConsent, *consent.label);
    Localization::SetLanguageText(Localization::Keys::kChange, *consent.value);
    // The callback captures nothing, so it depends on no object of this scene; tying it to the
    // button ends it with the row.
    consent.button->OnClickAsObservable()
        .Subscribe([](const engine::Unit&) { Ads::GDPR::ShowDynamic(); })
        .AddTo(*consent.button);
    options.Init({counters.star, counters.coin});
    BuildSaveNotice();

    BuildSceneSounds(field);
    engine::GameObject::Create("AimingCameraHold").AddComponent<UI::AimingCameraHold>();
    // The report is pointed at controls from the HUD, the options panel, the consent row and the
    // result screens, so it can be filled in only after all four exist.
    auto& report = engine::GameObject::Create("UiStateReport").AddComponent<UI::UiStateReport>();
    report.settingsButton = hud.settingsButton;
    report.soundSwitch = screens.soundSwitch;
    report.hapticSwitch = screens.hapticSwitch;
    report.levelsButton = screens.levelsButton;
    report.resumeButton = screens.resumeButton;
    report.consentButton = consent.button;
    report.nextButton = results.next;
    report.retryButton = results.retry;
    report.levels = screens.levels;

    // Every effect's channel made and opened now, last so that the scene's objects keep
    // their order: the first sound of each in play, a burst of breaks of every kind
    // included, rents nothing from the pool.
    if (auto* audio = Services::AudioManager::Instance()) {
        // The effects are listed by name and have to be loaded, while the break sounds are already
        // clips and are added as they are. Both go into one list, so the manager prepares all
        // channels in a single call.
        std::vector<engine::AudioClipPtr> clips;
        for (std::string_view name : Services::GameClips::kEffects)
            clips.push_back(engine::AudioClips::Load(name));
        for (const engine::AudioClipPtr& clip : BlockSystem::BreakClips::All())
            clips.push_back(clip);
        audio->PrepareChannels(clips);
    }
}

}  // namespace Scenes
