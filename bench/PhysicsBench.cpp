// Cost of the physics in a level's window: one fixed step of a bouncing ball over 150
// static block colliders, one pointer raycast into that field, and the once-a-frame
// sync of moved transforms that the first query of a frame pays.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

constexpr int kBlockLayer = 8;

// 15 columns by 10 rows of blocks under one parent, a ball bouncing on the top row,
// and an orthographic camera over the field.
struct Field {
    engine::Engine engine{std::make_unique<engine::ManualClock>()};
    engine::Camera* camera = nullptr;
    engine::Rigidbody* ball = nullptr;

    Field() {
        auto& blocks = engine::GameObject::Create("Blocks");
        for (int x = -7; x <= 7; ++x) {
            for (int y = -9; y <= 0; ++y) {
                auto& block = engine::GameObject::Create("Block", &blocks.transform());
                block.transform().SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
                block.SetLayer(kBlockLayer);
                block.AddComponent<engine::BoxCollider>();
            }
        }
        auto& ballObject = engine::GameObject::Create("Ball");
        ballObject.transform().SetPosition({0.3f, 2, 0});
        ballObject.AddComponent<engine::CircleCollider>().SetRadius(0.25f);
        ballObject.GetComponent<engine::CircleCollider>()->SetBounciness(1);
        ball = &ballObject.AddComponent<engine::Rigidbody>();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.transform().SetPosition({0, -4.5f, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8);
        // Settle into the steady state: bodies made, the ball bouncing.
        for (int i = 0; i < 100; ++i)
            engine::Physics::Simulate(engine::Time::kFixedDeltaTime);
    }
};

void BM_FixedStepBallOverBlockField(benchmark::State& state) {
    Field field;
    for (auto _ : state)
        engine::Physics::Simulate(engine::Time::kFixedDeltaTime);
    benchmark::DoNotOptimize(field.ball->Velocity());
}
BENCHMARK(BM_FixedStepBallOverBlockField);

void BM_PointerRaycastIntoBlockField(benchmark::State& state) {
    Field field;
    engine::Vec3 screen = field.camera->WorldToScreenPoint({2, -5, 0});
    engine::Ray ray = field.camera->ScreenPointToRay({screen.x, screen.y});
    int mask = 1 << kBlockLayer;
    engine::Physics::SyncTransforms();
    bool hit = false;
    for (auto _ : state) {
        auto found = engine::Physics::Raycast(ray, engine::Physics::kInfinity, mask);
        hit = found.has_value();
        benchmark::DoNotOptimize(found);
    }
    if (!hit)
        state.SkipWithError("the ray missed the field");
}
BENCHMARK(BM_PointerRaycastIntoBlockField);

void BM_SyncTransformsOfBlockField(benchmark::State& state) {
    Field field;
    for (auto _ : state)
        engine::Physics::SyncTransforms();
}
BENCHMARK(BM_SyncTransformsOfBlockField);

}  // namespace
