// Cost of the camera rig in play: a frame in which the ball drags the follow target down
// (group zoom, collision check and all), the collision volume's check when the view did
// not change, and a forced rebuild of the volume. Allocations are calls of the global
// operator new, reported per iteration.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/camera/Screen.h"
#include "engine/runtime/Engine.h"
#include "game/camera/CameraCollision.h"
#include "game/camera/CameraManager.h"
#include "game/scenes/CameraRig.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

using Scripts::CameraSystems::CameraManager;

// A settled rig for one benchmark. The engine is declared before the rig, so it exists when
// BuildCameraRig runs and outlives the rig on destruction. The screen size is set before the rig
// is built.
struct RigScene {
    RigScene() : engine(std::make_unique<engine::ManualClock>()) {
        engine::Screen::SetSize(720, 1280);
        rig = Scenes::BuildCameraRig();
        rig.manager->Init(3, 3, -1e6f, nullptr, nullptr);
        const auto framing = CameraManager::FramingFor(Scripts::Player::CameraUpdateMode::Always);
        rig.manager->SetOffset(framing.offset, framing.damping);
        // Half a second of game time, so start-up work and damping weigh less on the measured
        // frames.
        engine.RunFrames(30, kFrame);
    }
    engine::Engine engine;
    Scenes::CameraRig rig;
};

// Takes the scope's running total; kAvgIterations divides it by the iteration count, so 50
// allocations over 1000 iterations read as 0.05.
void ReportAllocations(benchmark::State& state, const bench::AllocationScope& scope) {
    state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(scope.Allocations()),
                                                           benchmark::Counter::kAvgIterations);
}

void BM_FrameFollowingTheBall(benchmark::State& state) {
    RigScene scene;
    float y = 0;
    // Opened after the scene is built, so its setup is not counted.
    bench::AllocationScope scope;
    for (auto _ : state) {
        // The target moves every iteration, 0.05 down per frame, so the rig never gets a still
        // frame here.
        y -= 0.05f;
        scene.rig.manager->SetPosition({0, y, 0});
        scene.engine.RunFrames(1, kFrame);
    }
    ReportAllocations(state, scope);
}
BENCHMARK(BM_FrameFollowingTheBall);

void BM_CollisionCheckOfAStillView(benchmark::State& state) {
    RigScene scene;
    auto& collision = *scene.rig.manager->cameraCollision;
    bench::AllocationScope scope;
    // No engine frame runs in the loop, so the camera is not moved between checks.
    for (auto _ : state)
        collision.UpdateMesh(*scene.rig.virtualCamera, false);
    ReportAllocations(state, scope);
}
BENCHMARK(BM_CollisionCheckOfAStillView);

// Differs from the still-view check only in the flag passed to UpdateMesh, so the gap between the
// two is the price of rebuilding.
void BM_CollisionForcedRebuild(benchmark::State& state) {
    RigScene scene;
    auto& collision = *scene.rig.manager->cameraCollision;
    bench::AllocationScope scope;
    for (auto _ : state)
        collision.UpdateMesh(*scene.rig.virtualCamera, true);
    ReportAllocations(state, scope);
}
BENCHMARK(BM_CollisionForcedRebuild);

}  // namespace

namespace {

void BM_FrameOfAStillRig(benchmark::State& state) {
    RigScene scene;
    // Read after the warm-up frames, so "rebuilds" covers only the measured loop. It is a total,
    // not a figure per iteration.
    const int built = scene.rig.manager->cameraCollision->BuildCount();
    bench::AllocationScope scope;
    for (auto _ : state)
        scene.engine.RunFrames(1, kFrame);
    ReportAllocations(state, scope);
    state.counters["rebuilds"] = scene.rig.manager->cameraCollision->BuildCount() - built;
}
BENCHMARK(BM_FrameOfAStillRig);

// The baseline: the same loop and warm-up without a rig. Subtract it from the rig's frame figures
// to see what the rig itself costs.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    engine.RunFrames(30, kFrame);
    bench::AllocationScope scope;
    for (auto _ : state)
        engine.RunFrames(1, kFrame);
    ReportAllocations(state, scope);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
