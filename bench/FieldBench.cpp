// Cost of the block field on a level's window (width 7, rangeY 7): a window refresh after
// one row of movement, a full link pass, a gravity step with a falling column, and a drag
// step. Each reports the heap allocations it made per call once the field is warm (pools
// filled, records cached, the map grown to the window); the field promises none.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/AllocationCounter.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/FieldBall.h"
#include "game/blocks/BlockSettings.h"
#include "game/camera/CameraManager.h"
#include "game/scenes/BlockTemplate.h"
#include "game/scenes/SceneBasics.h"
#include "game/stage/Ceiling.h"
#include "game/stage/LevelParameters.h"

namespace {

using Scripts::BlockSystem::BlockManager;
using Scripts::BlockSystem::GridPos;
using Scripts::BlockSystem::PuzzleBlock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel = 5;
constexpr int kWidth = 7;
constexpr int kRangeY = 7;
constexpr int kCenterRow = -9;

class ParkedBall final : public Scripts::BlockSystem::FieldBall {
  public:
    bool IsActive() const override { return true; }
    void SetIsActive(bool) override {}
    int StrikePower() const override { return 1; }
};

// The field of a real level, as the game scene builds it, without a camera or a ball
// in reach of the blocks.
class BenchField {
  public:
    BenchField() : engine_(std::make_unique<engine::ManualClock>()) {
        using namespace Scripts;
        const auto p = LevelSystem::ComputeLevelParameters(
            kLevel, LevelSystem::LevelDesigner::Instance(), BlockSettings::Instance());
        LevelSystem::ConfigureBiomeUtility(p);
        // The managers the field calls, as the game scene's builder makes them.
        using VelmoraKit::Common::AddManager;
        Scenes::AddSceneBasics();
        AddManager<Services::AudioManager>();
        AddManager<CameraSystems::CameraManager>();
        AddManager<LevelSystem::Ceiling>();
        template_.emplace(Scenes::MakeBlockTemplate(p.map->blockMaterial));
        AddManager<Mesh::BlockMeshManager>().Init(*template_);
        auto& effects = AddManager<BlockEffectsManager>();
        effects.linkEffect = &Particles("LinkEffect");
        effects.breakEffect = &Particles("BreakEffect");
        effects.Init();
        center_ = &engine::GameObject::Create("Center");
        center_->transform().SetPosition({0, kCenterRow, 0});
        field_ = &AddManager<BlockManager>();
        field_->blockTemplate = *template_;
        field_->centerObject = center_;
        field_->ball = &engine::GameObject::Create("Ball").AddComponent<ParkedBall>();
        field_->ball->transform().SetPosition({100, 100, 0});
        field_->rangeY = kRangeY;
        field_->Init(p);
        engine_.RunFrames(1, kFrame);
        field_->IsActive = false;  // the benchmarks drive the field's steps themselves
    }

    BlockManager& Field() { return *field_; }
    engine::GameObject& Center() { return *center_; }
    void Frames(int count) { engine_.RunFrames(count, kFrame); }

  private:
    static engine::ParticleSystem& Particles(const char* name) {
        auto& system = engine::GameObject::Create(name).AddComponent<engine::ParticleSystem>();
        system.Settings().playOnAwake = false;
        system.Settings().rateOverTime = 0;
        return system;
    }

    engine::Engine engine_;
    std::optional<BlockManager::BlockTemplate> template_;
    engine::GameObject* center_ = nullptr;
    BlockManager* field_ = nullptr;
};

void ReportAllocations(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The centre moves one row and back: each refresh spawns one row and releases another.
void BM_WindowRefreshAfterOneRow(benchmark::State& state) {
    BenchField bench;
    BlockManager& field = bench.Field();
    int row = kCenterRow;
    auto move = [&] {
        row = row == kCenterRow ? kCenterRow - 1 : kCenterRow;
        bench.Center().transform().SetPosition({0, static_cast<float>(row), 0});
        field.UpdateBlocks();
    };
    for (int i = 0; i < 8; ++i)
        move();  // warm: both windows' records cached, the pool holds a row
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        move();
        allocations += scope.Allocations();
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_WindowRefreshAfterOneRow);

// The re-link that follows a gravity step: links, hit-point views, quarters, and the
// delayed bursts scheduled for every block.
void BM_UpdateLinkAll(benchmark::State& state) {
    BenchField bench;
    BlockManager& field = bench.Field();
    field.UpdateLinkAll(true, BlockManager::FallDuration);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        field.UpdateLinkAll(true, BlockManager::FallDuration);
        allocations += scope.Allocations();
    }
    ReportAllocations(state, allocations);
    state.counters["blocks"] = static_cast<double>(field.SpawnedBlocks().Count());
}
BENCHMARK(BM_UpdateLinkAll);

// A hole at the foot of a column lets the column above it fall one cell (the first column,
// from the left, whose blocks are not held up by a body beside them). Between iterations
// (untimed) the hole is walked back down.
void BM_GravityStepWithAFallingColumn(benchmark::State& state) {
    BenchField bench;
    BlockManager& field = bench.Field();
    int foot = 0;
    int column = 0;
    auto holeToFoot = [&] {
        for (int y = kCenterRow + kRangeY; y > foot; --y) {
            const PuzzleBlock* here = field.FindBlock({column, y});
            if (here && here->IsBreak() && field.FindBlock({column, y - 1}))
                field.SwitchBlocks({column, y}, {column, y - 1}, 0, false);
        }
        field.UpdateLinkAll(false, 0);
    };
    auto fell = [&] {
        const PuzzleBlock* block = field.FindBlock({column, foot});
        return block && !block->IsBreak();
    };
    bool found = false;
    for (column = -3; column <= 3 && !found; ++column)
        for (foot = kCenterRow - kRangeY; foot < kCenterRow && !found; ++foot) {
            PuzzleBlock* block = field.FindBlock({column, foot});
            if (!block || !field.FindBlock({column, foot + 1}))
                continue;
            block->SetHp(0);
            block->SetBreakState(true);
            field.UpdateLinkAll(false, 0);
            field.UpdateFromGravity();
            found = fell();
            holeToFoot();
            if (!found) {
                // Held up: restore the block and try the next cell.
                block->SetHp(1);
                block->SetBreakState(false);
                field.UpdateLinkAll(false, 0);
            }
        }
    if (!found) {
        state.SkipWithError("no column of this level falls into a hole at its foot");
        return;
    }
    --column;
    --foot;
    std::uint64_t allocations = 0;
    std::int64_t moved = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        field.UpdateFromGravity();
        allocations += scope.Allocations();
        state.PauseTiming();
        moved += fell() ? 1 : 0;
        holeToFoot();
        state.ResumeTiming();
    }
    ReportAllocations(state, allocations);
    state.counters["column_fell"] =
        static_cast<double>(moved) / static_cast<double>(state.iterations());
    state.counters["column"] = column;
}
BENCHMARK(BM_GravityStepWithAFallingColumn);

// A held block dragged one cell right, then back left: one trade (with its sound and
// haptic request) and the re-link that follows.
void BM_DragStep(benchmark::State& state) {
    BenchField bench;
    BlockManager& field = bench.Field();
    GridPos start{};
    bool found = false;
    for (int y = kCenterRow - 3; y <= kCenterRow + 3 && !found; ++y)
        for (int x = -3; x < 3 && !found; ++x) {
            found = field.BlockCanSwipe({x, y}) && field.BlockCanSwitch({x + 1, y});
            start = {x, y};
        }
    if (!found) {
        state.SkipWithError("no movable pair near the centre");
        return;
    }
    PuzzleBlock* held = field.FindBlock(start);
    field.OnSelectBlock(held);
    bool right = false;
    auto step = [&] {
        right = !right;
        const float x = static_cast<float>(start.x + (right ? 1 : 0));
        field.OnDragBlock(held, {x, static_cast<float>(start.y) + 0.2f, 0});
    };
    for (int i = 0; i < 8; ++i)
        step();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        step();
        allocations += scope.Allocations();
    }
    ReportAllocations(state, allocations);
    state.counters["still_held"] = field.IsDrag() ? 1 : 0;
}
BENCHMARK(BM_DragStep);

}  // namespace

BENCHMARK_MAIN();
