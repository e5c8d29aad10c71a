#include "game/block_field/BlockManager.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Math.h"
#include "engine/time/Time.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/BossBlock.h"
#include "game/camera/CameraManager.h"
#include "game/kit/PoolManager.h"
#include "game/kit/SceneDirectlyManager.h"
#include "game/stage/BiomeUtility.h"
#include "game/stage/Ceiling.h"
#include "game/stage/LevelParameters.h"

namespace Scripts::BlockSystem {

namespace {

GridPos RoundToCell(engine::Vec3 position) {
    return {engine::RoundToInt(position.x), engine::RoundToInt(position.y)};
}

}  // namespace

void BlockManager::Awake() {
    _body.reserve(64);
}

void BlockManager::Init(const LevelSystem::LevelParameters& level) {
    _layerRange = level.floors.layerRange;
    _goalLayer = level.floors.goalLayer;
    _maxSelectableBlocks = level.maxSelectableBlocks;
    _rangeL = level.columns.rangeL;
    _rangeR = level.columns.rangeR;
    _prevCenter = {-999, 999};
    _allRowsChanged = true;
    _blockService =
        std::make_unique<BlockService>(level.firstBlockHardness, level.blockBaseHardness);
    // A level's cells, within reason (a table may ask for a very deep level).
    constexpr std::size_t kMostReservedCells = 1 << 14;
    _blockService->Reserve(std::min(
        kMostReservedCells, static_cast<std::size_t>(std::max(level.width, 1)) *
                                static_cast<std::size_t>(std::max(Floors().FloorHeight(), 1)) *
                                static_cast<std::size_t>(std::max(_goalLayer, 1))));
    const std::size_t windowCells = static_cast<std::size_t>(std::max(level.width, 1)) *
                                    static_cast<std::size_t>(2 * rangeY + 1);
    _spawnedBlocks.Reserve(windowCells * 2);
    _sorted.reserve(windowCells * 2);
    _falling.reserve(windowCells * 2);
    _turned.reserve(windowCells * 2);
    // Damaged bodies are listed here between re-links: room for them all up front, so a
    // busy frame does not grow the list.
    _hpTouched.reserve(windowCells * 2);
    // Likewise the gravity pass's row counts and the re-link's rows and bursts.
    _rowCounts.reserve(windowCells * 2);
    _changedRows.reserve(windowCells * 2);
    _pendingBursts.reserve(windowCells * 2);
    _burstScratch.reserve(windowCells * 2);
    _checkBody.reserve(windowCells * 2);
    _checkSeen.reserve(windowCells * 2);
    // The holders the spawned blocks and their models move under (PuzzleBlock::Init).
    if (auto* holders = SceneDirectlyManager::Instance()) {
        holders->ReserveHolder("Blocks", windowCells * 2);
        holders->ReserveHolder("BlockModels", windowCells * 2);
    }
    // The window's worth and two rows more: blocks still breaking or falling out of the
    // window are rented while their cells fill again.
    PreloadBlocks(windowCells + 2 * static_cast<std::size_t>(std::max(level.width, 1)));
    if (auto* ceiling = LevelSystem::Ceiling::Instance())
        ceiling->OnCrushRow()
            .Subscribe([this](int y) { LineBreak(y, false, false, false); })
            .AddTo(*this);
    IsActive = true;
}

// A window's worth of blocks made now, at the level's start, and put back idle: spawning
// later only rents, so play makes no blocks (nor their parts).
void BlockManager::PreloadBlocks(std::size_t count) {
    if (!blockTemplate)
        return;
    using VelmoraKit::Common::PoolManager;
    std::vector<PuzzleBlock*> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (PuzzleBlock* block = PoolManager::Rent<PuzzleBlock>(*blockTemplate, true))
            made.push_back(block);
    for (PuzzleBlock* block : made)
        PoolManager::RePool<PuzzleBlock>(block);
}

const BlockManager::BlockTemplate& BlockManager::BaseBlockTemplate() const {
    if (!blockTemplate)
        throw std::logic_error("BlockManager: the scene set no block template");
    return *blockTemplate;
}

PuzzleBlock& BlockManager::GetBlock(int x, int y) const {
    PuzzleBlock* block = _spawnedBlocks.Find({x, y});
    DEEPDROP_ASSERT(block != nullptr, "BlockManager::GetBlock: no block is spawned at (" +
                                          std::to_string(x) + ", " + std::to_string(y) + ")");
    if (!block)
        std::abort();  // a reference to nothing cannot be handed out, even in release
    return *block;
}

GridPos BlockManager::CenterPoint() const {
    const engine::GameObject* center = centerObject.Get();
    const engine::Vec3 position = center ? center->transform().Position() : engine::Vec3{};
    const auto* camera = CameraSystems::CameraManager::Instance();
    const float shifted = position.x - (camera ? camera->CenterPositionX() : 0.0f);
    return {engine::RoundToInt(shifted), engine::RoundToInt(position.y)};
}

void BlockManager::Update() {
    if (!IsActive)
        return;
    if (const engine::GameObject* center = centerObject.Get()) {
        const GridPos rounded = RoundToCell(center->transform().Position());
        if (!(rounded == _prevCenter) || WindowBottom(CenterPoint()) < _windowBottom) {
            _prevCenter = rounded;
            UpdateBlocks();
        }
    }
    if (IsAnyBlockBreak) {
        IsAnyBlockBreak = false;
        RelinkChanged(true, 0);
    }
    if (!_isDrag && !_isFalling) {
        _fallTimer += engine::Time::DeltaTime();
        if (_fallTimer > FallDuration) {
            _fallTimer = 0;
            UpdateFromGravity();
        }
    }
    if (ball)
        UpdateBallStateFromArea();
}

// --- window ---

// A ball that falls faster than the view follows must not leave the spawned rows: it
// would fall through cells not filled yet, the goal's among them, and out of the stage.
int BlockManager::WindowBottom(GridPos center) const {
    const int bottom = center.y - rangeY;
    const FieldBall* current = ball.Get();
    if (!current)
        return bottom;
    return std::min(bottom, engine::RoundToInt(current->FieldPosition().y) - kRowsUnderBall);
}

void BlockManager::UpdateBlocks() {
    const GridPos c = CenterPoint();
    _center = c;
    _windowBottom = WindowBottom(c);
    FillWindow(c);
    ReleaseOutside(c);
    RelinkChanged(false, 0);
}

void BlockManager::FillWindow(GridPos c) {
    const FloorLayout floors = Floors();
    const auto* meshes = Mesh::BlockMeshManager::Instance();
    const int meshVariants = meshes ? static_cast<int>(meshes->BlockMeshes().size()) : 0;
    for (int x = c.x - _rangeL; x <= c.x + _rangeR; ++x)
        for (int y = _windowBottom; y <= c.y + rangeY; ++y) {
            const GridPos pos{x, y};
            // A cell in the map has its block (or the goal) already; most of the window's
            // cells are, so they are passed over before their role is worked out.
            if (_spawnedBlocks.Contains(pos))
                continue;
            const CellRole role = floors.RoleOf(pos);
            if (role == CellRole::Goal) {
                CreateBoss(0, y, true, floors.Locate(y).floor);
                continue;
            }
            if (role != CellRole::Blocks)
                continue;
            const RowPlace place = floors.Locate(y);
            const int b = LevelSystem::BiomeUtility::GetIndex(
                pos, place.floor, _maxSelectableBlocks, place.heightInLayer);
            if (b < 0 || b >= meshVariants)
                continue;
            SpawnBlock(pos, b);
        }
}

void BlockManager::SpawnBlock(GridPos pos, int biome) {
    if (!blockTemplate || !_blockService)
        return;
    std::shared_ptr<BlockData> data = _blockService->GetOrCreate(pos, biome);
    PuzzleBlock* block = VelmoraKit::Common::PoolManager::Rent<PuzzleBlock>(*blockTemplate, true);
    if (!block)
        return;
    block->Init(
        std::move(data), {static_cast<float>(pos.x), static_cast<float>(pos.y), 0},
        [this, block](bool isBreak) { OnBlockBreakChanged(*block, isBreak); }, false);
    _spawnedBlocks.Set(pos, block);
    MarkCellChanged(pos);
}

void BlockManager::ReleaseOutside(GridPos c) {
    const int minX = c.x - _rangeL;
    const int maxX = c.x + _rangeR;
    const int minY = _windowBottom;
    const int maxY = c.y + rangeY;
    SceneDirectlyManager* holders = SceneDirectlyManager::Instance();
    _spawnedBlocks.RemoveIf([&](const SpawnedBlockMap::Entry& entry) {
        const GridPos p = entry.pos;
        if (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY)
            return false;
        MarkCellChanged(p);
        if (PuzzleBlock* block = entry.block; block && block->IsAlive()) {
            block->ToDisable();
            if (holders)
                holders->ResetsParent(block->transform());
            if (auto* boss = engine::ComponentCast<BossBlock>(block))
                VelmoraKit::Common::PoolManager::RePool<BossBlock>(boss);
            else
                VelmoraKit::Common::PoolManager::RePool<PuzzleBlock>(block);
        }
        return true;
    });
}

// --- the ball's floor ---

void BlockManager::UpdateBallStateFromArea() {
    const FieldBall* current = ball.Get();
    if (!current)
        return;
    const int y = engine::RoundToInt(current->FieldPosition().y);
    if (_latestDepth < static_cast<float>(y))
        return;
    _latestDepth = static_cast<float>(y);
    const FloorLayout floors = Floors();
    const RowPlace place = floors.Locate(y);
    if (auto* ceiling = LevelSystem::Ceiling::Instance())
        ceiling->SetSpeedFromLayer(place.floor);
    const int height = floors.FloorHeight();
    const bool inOpenBand = _layerRange < place.heightInLayer && place.heightInLayer <= height - 3;
    _events.Publish(BallFloor{place.floor, inOpenBand});
    if (inOpenBand)
        if (auto* camera = CameraSystems::CameraManager::Instance())
            camera->SetActive(true);
}

void BlockManager::SetBallActive(bool active) {
    if (FieldBall* current = ball.Get())
        current->SetIsActive(active);
}

}  // namespace Scripts::BlockSystem
