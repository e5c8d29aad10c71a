// Cost of the physics in a level's window: one fixed step of a bouncing ball over 150
// static block colliders, one pointer raycast into that field, the once-a-frame sync of
// moved transforms that the first query of a frame pays, and the re-shaping of a mesh
// collider that moves (the camera's volume), which must allocate nothing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/camera/Camera.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/MeshCollider.h"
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

// A mesh collider of twelve corners (more than one polygon of the library holds, so it is
// cut in pieces) on a turning object: every step re-shapes it in its new place.
void BM_ReshapeAMovedMeshCollider(benchmark::State& state) {
    engine::Engine engine{std::make_unique<engine::ManualClock>()};
    auto mesh = std::make_shared<engine::Mesh>("Dodecagon");
    std::vector<engine::Vec3> corners;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5235988f;
        corners.push_back({2 * std::cos(a), 2 * std::sin(a), 0});
    }
    mesh->SetVertices(corners);
    auto& holder = engine::GameObject::Create("Volume");
    holder.AddComponent<engine::MeshCollider>().SetSharedMesh(mesh);
    auto& ballObject = engine::GameObject::Create("Ball");
    ballObject.transform().SetPosition({0, 5, 0});
    ballObject.AddComponent<engine::CircleCollider>().SetRadius(0.25f);
    ballObject.AddComponent<engine::Rigidbody>();
    float angle = 0;
    // Warm: the buffers grow to their size once.
    for (int i = 0; i < 10; ++i) {
        holder.transform().SetLocalScale({1 + 0.01f * static_cast<float>(i), 1, 1});
        engine::Physics::Simulate(engine::Time::kFixedDeltaTime);
    }
    const bench::AllocationScope scope;
    for (auto _ : state) {
        angle += 1;
        holder.transform().SetLocalScale({1 + 0.1f * std::sin(angle), 1, 1});
        holder.transform().SetPosition({0.001f * angle, 0, 0});
        engine::Physics::Simulate(engine::Time::kFixedDeltaTime);
    }
    state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(scope.Allocations()),
                                                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReshapeAMovedMeshCollider);

}  // namespace
