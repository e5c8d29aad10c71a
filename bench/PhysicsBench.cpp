// Cost of the physics in a level's window: one fixed step of a bouncing ball over 150
// Cost of the physics in a level's window: one fixed step of a bouncing ball over 150
// static block colliders, beside a plain Box2D world holding the same bodies; one pointer
// raycast into that field; the once-a-frame sync of moved transforms that the first
// query of a frame pays; and the re-shaping of a mesh collider that moves (the camera's
// volume). Each reports the heap allocations (calls of operator new) it made per call.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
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

void ReportAllocations(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_FixedStepBallOverBlockField(benchmark::State& state) {
    Field field;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        engine::Physics::Simulate(engine::Time::kFixedDeltaTime);
        allocations += scope.Allocations();
    }
    benchmark::DoNotOptimize(field.ball->Velocity());
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_FixedStepBallOverBlockField);

// The same bodies in a b2World of their own, set up as our physics sets them up: a
// static body with one box per block, a dynamic unit-mass ball, no sleeping.
struct PlainField {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* ball = nullptr;

    PlainField() {
        world.SetAllowSleeping(false);
        for (int x = -7; x <= 7; ++x) {
            for (int y = -9; y <= 0; ++y) {
                b2BodyDef def;
                def.position.Set(static_cast<float>(x), static_cast<float>(y));
                b2Body* block = world.CreateBody(&def);
                b2PolygonShape box;
                box.SetAsBox(0.5f, 0.5f);
                b2FixtureDef fixture;
                fixture.shape = &box;
                fixture.density = 1;
                fixture.friction = 0.6f;
                block->CreateFixture(&fixture);
            }
        }
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0.3f, 2);
        def.angularDamping = 0.05f;
        ball = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1;
        fixture.friction = 0.6f;
        fixture.restitution = 1;
        ball->CreateFixture(&fixture);
        b2MassData mass;
        ball->GetMassData(&mass);
        mass.I *= 1 / mass.mass;
        mass.mass = 1;
        ball->SetMassData(&mass);
        for (int i = 0; i < 100; ++i)
            Step();
    }
    void Step() { world.Step(engine::Time::kFixedDeltaTime, 8, 3); }
};

// Our step and the plain world's, taken in turns within one run so that both see the same
// machine; "ratio" is ours over plain (the aim is at most 1.5).
void BM_FixedStepBesidePlainBox2D(benchmark::State& state) {
    Field field;
    PlainField plain;
    using Clock = std::chrono::steady_clock;
    double ours = 0;
    double theirs = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        bench::AllocationScope scope;
        engine::Physics::Simulate(engine::Time::kFixedDeltaTime);
        allocations += scope.Allocations();
        const auto b = Clock::now();
        plain.Step();
        const auto c = Clock::now();
        ours += std::chrono::duration<double, std::micro>(b - a).count();
        theirs += std::chrono::duration<double, std::micro>(c - b).count();
    }
    benchmark::DoNotOptimize(field.ball->Velocity());
    benchmark::DoNotOptimize(plain.ball->GetLinearVelocity());
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n;
    state.counters["plain_us"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_FixedStepBesidePlainBox2D);

void BM_PointerRaycastIntoBlockField(benchmark::State& state) {
    Field field;
    engine::Vec3 screen = field.camera->WorldToScreenPoint({2, -5, 0});
    engine::Ray ray = field.camera->ScreenPointToRay({screen.x, screen.y});
    int mask = 1 << kBlockLayer;
    engine::Physics::SyncTransforms();
    bool hit = false;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        auto found = engine::Physics::Raycast(ray, engine::Physics::kInfinity, mask);
        allocations += scope.Allocations();
        hit = found.has_value();
        benchmark::DoNotOptimize(found);
    }
    if (!hit)
        state.SkipWithError("the ray missed the field");
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_PointerRaycastIntoBlockField);

void BM_SyncTransformsOfBlockField(benchmark::State& state) {
    Field field;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        engine::Physics::SyncTransforms();
        allocations += scope.Allocations();
    }
    ReportAllocations(state, allocations);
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
