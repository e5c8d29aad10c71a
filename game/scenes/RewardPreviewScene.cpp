/*
 * Registers a small scene that sets up the reward managers, counters, hearts and a ball, then
 * plays a fixed sequence on them. The builder leaves behind a driver component holding the
 * counters; its Start launches a coroutine that initialises them, finds the managers through their
 * Instance calls and fires the effects with timed waits between. The managers therefore have to
 * exist before the driver starts.
 */
#include "game/scenes/RewardPreviewScene.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Coroutines.h"
#include "engine/ui/UiElements.h"
#include "game/audio/AudioSetup.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/GemManager.h"
#include "game/rewards/StarManager.h"
#include "game/rewards/WorldTextManager.h"
#include "game/scenes/CounterUi.h"
#include "game/scenes/HeartsDisplay.h"
#include "game/scenes/RewardTemplates.h"
#include "game/scenes/SceneBasics.h"

namespace Scenes {

namespace {

using engine::Vec3;
using namespace Scripts::Player;

// Plays the preview's moments in order, on game time.
class RewardsPreviewDriver : public engine::Component {
  public:
    // Filled in by the builder right after AddComponent; star, coin and gem must be set before
    // Start runs, as PlayAsync calls Init on them directly.
    RewardCounters counters;

  protected:
    void Start() override { PlayAsync().Forget(); }

  private:
    engine::Task<> PlayAsync() {
        // The casts give the braced list the single element type a range-for needs; the coin
        // counter is an ItemSweeper* already.
        for (ItemSweeper* counter : {static_cast<ItemSweeper*>(counters.star), counters.coin,
                                     static_cast<ItemSweeper*>(counters.gem)})
            counter->Init();
        HpManager* hp = HpManager::Instance();
        GemManager* gems = GemManager::Instance();
        CoinManager* coins = CoinManager::Instance();
        WorldTextManager* texts = WorldTextManager::Instance();
        StarManager* stars = StarManager::Instance();
        // If one manager is missing, the sequence ends here with no effect played.
        if (!hp || !gems || !coins || !texts || !stars)
            co_return;
        hp->Init(3);
        co_await engine::Delay(0.2);
        gems->PlayEffect({-1.5f, -1, 0}, 12);
        coins->PlayCoinEffect({1.5f, -2, 0}, 6);
        // Shows 3, 7 and 11 at x = -1, 0 and 1, without waiting between them.
        for (int i = 0; i < 3; ++i)
            texts->ShowMessage(WorldTextType::Damage, std::to_string(3 + 4 * i), 3,
                               {-1.0f + static_cast<float>(i), -3.0f, -1}, {{0, 4, 0}, 0.5f},
                               {0.2f, 0.25f, engine::Ease::Linear});
        stars->EmitStar({0, -2, 0});
        // The heart breaks 0.2 + 1.6 = 1.8 seconds after the sequence starts.
        co_await engine::Delay(1.6);
        // The hearts alone: the preview has no field to clear or camera rig to shake.
        hp->ShowLossAsync(1).Forget();
    }
};

void BuildRewardsPreview() {
    AddSceneBasics();
    Scripts::Services::AddAudioManager(engine::GameObject::Create("AudioManager"));
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0, -2, -10});
    cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(6);

    engine::GameObject& ball = engine::GameObject::Create("Ball");
    ball.transform().SetPosition({0, -4.5f, 0});
    auto& sprite = ball.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite("ball");
    sprite.SetSize(engine::Vec2{0.9f, 0.9f});
    VelmoraKit::Common::AddManager<BallManager>().SetBallObject(&ball);

    const RewardEffects effects = BuildRewardWorld();
    engine::RectTransform& hud = engine::CreateCanvas("HUD");
    auto& driver = engine::GameObject::Create("Preview").AddComponent<RewardsPreviewDriver>();
    // The counters need the particle systems, so the reward world is built first. The braces list
    // coins, stars, gems while RewardEffects declares gems, coins, stars; all share one type, so a
    // swapped pair would still compile.
    driver.counters = BuildCounters(hud, {effects.coins, effects.stars, effects.gems});
    BuildHeartsDisplay();
}

}  // namespace

void RegisterRewardScenes() {
    engine::SceneRegistry::Register(kRewardsPreviewScene, BuildRewardsPreview);
}

}  // namespace Scenes
