#include "game/block_field/BlockManager.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Math.h"
#include "engine/time/Time.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/BossBlock.h"
#include "game/block_field/FieldNeighbours.h"
#include "game/block_field/PuzzleBlockSwiper.h"
#include "game/game_flow/SceneDirectlyManager.h"
#include "game/kit/PoolManager.h"
#include "game/stage/BiomeUtility.h"
#include "game/stage/CeilingNeighbours.h"

namespace Scripts::BlockSystem {

namespace {

GridPos RoundToCell(engine::Vec3 position) {
    return {engine::RoundToInt(position.x), engine::RoundToInt(position.y)};
}

}  // namespace

void BlockManager::Awake() {
    _body.reserve(64);
}

void BlockManager::Init(const engine::MaterialPtr& /*blockMaterial*/, int width, int layerRange,
                        int goalLayer, int maxSelectedBlocks, int firstBlockHardness,
                        int blockBaseHardness, bool /*useGravity*/) {
    _layerRange = layerRange;
    _goalLayer = goalLayer;
    _maxSelectableBlocks = maxSelectedBlocks;
    const ColumnRange columns = ColumnRange::FromWidth(width);
    _rangeL = columns.rangeL;
    _rangeR = columns.rangeR;
    _prevCenter = {-999, 999};
    _blockService = std::make_unique<BlockService>(firstBlockHardness, blockBaseHardness);
    const std::size_t windowCells =
        static_cast<std::size_t>(std::max(width, 1)) * static_cast<std::size_t>(2 * rangeY + 1);
    _spawnedBlocks.Reserve(windowCells * 2);
    _sorted.reserve(windowCells * 2);
    _falling.reserve(windowCells * 2);
    if (Block::PuzzleBlockSwiper* swiper = blockSwiper.Get()) {
        swiper->OnSelect()
            .Subscribe([this](PuzzleBlock* block) { OnSelectBlock(block); })
            .AddTo(*this);
        swiper->OnDrag()
            .Subscribe([this](const Block::DragReport& report) {
                OnDragBlock(report.block, report.position);
            })
            .AddTo(*this);
        swiper->OnRelease()
            .Subscribe([this](PuzzleBlock* block) { OnReleaseBlock(block); })
            .AddTo(*this);
    }
    // The ceiling crushes rows through the field while this field lives.
    LevelSystem::CeilingNeighbours::SetLineBreakHandler(
        [field = engine::Ref<BlockManager>(this)](int y) {
            if (BlockManager* alive = field.Get())
                alive->LineBreak(y, false, false, false);
        });
    IsActive = true;
}

const BlockManager::BlockTemplate& BlockManager::BaseBlockTemplate() const {
    if (!blockTemplate)
        throw std::logic_error("BlockManager: the scene set no block template");
    return *blockTemplate;
}

PuzzleBlock& BlockManager::GetBlock(int x, int y) const {
    PuzzleBlock* block = _spawnedBlocks.Find({x, y});
    if (!block) {
        std::fprintf(stderr, "BlockManager::GetBlock: no block is spawned at (%d, %d)\n", x, y);
        assert(block && "GetBlock asked for a cell that is not spawned");
        std::abort();
    }
    return *block;
}

GridPos BlockManager::CenterPoint() const {
    const engine::GameObject* center = centerObject.Get();
    const engine::Vec3 position = center ? center->transform().Position() : engine::Vec3{};
    const float shifted = position.x - FieldNeighbours::CameraCenterPositionX();
    return {engine::RoundToInt(shifted), engine::RoundToInt(position.y)};
}

void BlockManager::Update() {
    if (!IsActive)
        return;
    if (const engine::GameObject* center = centerObject.Get()) {
        const GridPos rounded = RoundToCell(center->transform().Position());
        if (!(rounded == _prevCenter)) {
            _prevCenter = rounded;
            UpdateBlocks();
        }
    }
    if (IsAnyBlockBreak) {
        IsAnyBlockBreak = false;
        UpdateLinkAll(true, 0);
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

void BlockManager::UpdateBlocks() {
    const GridPos c = CenterPoint();
    _center = c;
    FillWindow(c);
    ReleaseOutside(c);
    UpdateLinkAll(false, 0);
}

void BlockManager::FillWindow(GridPos c) {
    const FloorLayout floors = Floors();
    const int meshVariants =
        static_cast<int>(Mesh::BlockMeshManager::Instance().BlockMeshes().size());
    for (int x = c.x - _rangeL; x <= c.x + _rangeR; ++x)
        for (int y = c.y - rangeY; y <= c.y + rangeY; ++y) {
            const GridPos pos{x, y};
            const CellRole role = floors.RoleOf(pos);
            if (role == CellRole::Goal) {
                CreateBoss(0, y, true, floors.Locate(y).floor);
                continue;
            }
            if (role != CellRole::Blocks || _spawnedBlocks.Contains(pos))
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
        [this](bool isBreak) { OnBlockBreakChanged(isBreak); }, false);
    _spawnedBlocks.Set(pos, block);
}

void BlockManager::ReleaseOutside(GridPos c) {
    const int minX = c.x - _rangeL;
    const int maxX = c.x + _rangeR;
    const int minY = c.y - rangeY;
    const int maxY = c.y + rangeY;
    SceneDirectlyManager& holders = SceneDirectlyManager::Instance();
    _spawnedBlocks.RemoveIf([&](const SpawnedBlockMap::Entry& entry) {
        const GridPos p = entry.pos;
        if (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY)
            return false;
        if (PuzzleBlock* block = entry.block; block && block->IsAlive()) {
            block->ToDisable();
            holders.ResetsParent(block->transform());
            if (auto* boss = dynamic_cast<BossBlock*>(block))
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
    FieldNeighbours::SetCeilingSpeedFromLayer(place.floor);
    const int height = floors.FloorHeight();
    if (_layerRange < place.heightInLayer && place.heightInLayer <= height - 3) {
        FieldNeighbours::SetBallCameraMode(Player::CameraUpdateMode::Always);
        FieldNeighbours::SetCameraFollow(true);
    } else {
        FieldNeighbours::SetBallCameraMode(Player::CameraUpdateMode::Collision);
    }
}

void BlockManager::SetBallActive(bool active) {
    if (FieldBall* current = ball.Get())
        current->SetIsActive(active);
}

}  // namespace Scripts::BlockSystem
