// Cost of a steady frame of the rewards: gem and coin particles flying to their
// counters, floating texts alive, the hearts and the held star, with the game's own
// templates and counters. Drawing is left to the render benchmark.
//
//   steady  nothing new is started: the particles and texts already alive live on
//   busy    each frame also releases gems and a coin, shows a damage number, and the
//           arrivals the counters add show their "+n" texts and shakes
//
// Each frame is timed on its own for the mean and the 99th percentile; allocations are
// calls of the global operator new per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimes.h"
#include "engine/camera/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiElements.h"
#include "game/audio/AudioSetup.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockManager.h"
#include "game/camera/CameraManager.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/GemManager.h"
#include "game/rewards/StarManager.h"
#include "game/rewards/WorldTextManager.h"
#include "game/scenes/CounterUi.h"
#include "game/scenes/HeartsDisplay.h"
#include "game/scenes/RewardTemplates.h"
#include "game/scenes/SceneBasics.h"

namespace {

using namespace Scripts::Player;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kLongLivedParticles = 400;
constexpr int kLongLivedTexts = 30;

struct RewardsScene {
    Scenes::RewardEffects effects;
    Scenes::RewardCounters counters;
};

RewardsScene BuildScene() {
    using VelmoraKit::Common::AddManager;
    Scenes::AddSceneBasics();
    Scripts::Services::AddAudioManager(engine::GameObject::Create("AudioManager"));
    // What a heart's loss reaches below the rewards, as in the game scene.
    AddManager<Scripts::CameraSystems::CameraManager>();
    AddManager<Scripts::BlockSystem::BlockManager>();
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, -2, -10});
    camera.AddComponent<engine::Camera>().SetOrthographicSize(6);
    auto& ball = engine::GameObject::Create("Ball");
    ball.transform().SetPosition({0, -4.5f, 0});
    AddManager<BallManager>().SetBallObject(&ball);

    RewardsScene scene;
    scene.effects = Scenes::BuildRewardWorld();
    engine::RectTransform& hud = engine::CreateCanvas("HUD");
    scene.counters =
        Scenes::BuildCounters(hud, {scene.effects.coins, scene.effects.stars, scene.effects.gems});
    for (ItemSweeper* counter :
         {static_cast<ItemSweeper*>(scene.counters.star), scene.counters.coin,
          static_cast<ItemSweeper*>(scene.counters.gem)})
        counter->Init();
    Scenes::BuildHeartsDisplay();
    HpManager::Instance()->Init(3);
    StarManager::Instance()->EmitStar({0, -2, 0});
    return scene;
}

// Particles and texts that outlive the benchmark.
void FillLongLived(const RewardsScene& scene) {
    engine::EmitParams forever;
    forever.startLifetime = 1e6f;
    scene.effects.gems->Emit(forever, kLongLivedParticles * 3 / 4);
    scene.effects.coins->Emit(forever, kLongLivedParticles / 4);
    for (int i = 0; i < kLongLivedTexts; ++i)
        WorldTextManager::Instance()->ShowMessage(
            WorldTextType::Damage, std::to_string(10 + i), 3,
            {static_cast<float>(i % 6) - 2.5f, -1.0f - static_cast<float>(i / 6), -1},
            {{0, 0.1f, 0}, 0.5f}, {1e6f, 1, engine::Ease::Linear});
}

// Returns the allocations of the one floating text it starts.
std::uint64_t BusyWork(int frame) {
    GemManager::Instance()->PlayEffect({-1.5f, -3, 0}, 4);
    CoinManager::Instance()->PlayCoinEffect({1.5f, -3, 0}, 1);
    bench::AllocationScope text;
    WorldTextManager::Instance()->ShowMessage(WorldTextType::Damage, std::to_string(frame % 97), 3,
                                              {0, -3, -1}, {{0.5f, 4, 0}, 0.5f},
                                              {0.2f, 0.25f, engine::Ease::Linear});
    return text.Allocations();
}

void RunFrames(benchmark::State& state, bool busy) {
    engine::ScopedMemoryPlayerPrefs prefs;
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    const RewardsScene scene = BuildScene();
    FillLongLived(scene);
    int frame = 0;
    // Warm up: pools, buffers and the first flights settle.
    for (; frame < 240; ++frame) {
        if (busy)
            BusyWork(frame);
        engine.RunFrames(1, kFrame);
    }

    bench::FrameTimes times(state);
    std::uint64_t allocations = 0;
    std::uint64_t textAllocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        times.Time([&] {
            if (busy)
                textAllocations += BusyWork(frame);
            engine.RunFrames(1, kFrame);
        });
        allocations += scope.Allocations();
        ++frame;
    }
    times.Report(state);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (busy)
        state.counters["allocs_per_text"] =
            static_cast<double>(textAllocations) / static_cast<double>(state.iterations());
    state.counters["particles"] = static_cast<double>(scene.effects.gems->ParticleCount() +
                                                      scene.effects.coins->ParticleCount());
    state.counters["texts"] = WorldTextManager::Instance()->ShownCount();
}

void BM_RewardsSteadyFrame(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_RewardsSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_RewardsBusyFrame(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_RewardsBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
