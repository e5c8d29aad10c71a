#include "game/block_field/PuzzleBlockSwiper.h"

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/block_field/BlockLayer.h"
#include "game/block_field/FieldNeighbours.h"
#include "game/block_field/InputManager.h"
#include "game/block_field/PuzzleBlock.h"

namespace Scripts::Block {

namespace {

std::optional<engine::Ray> PointerRay() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return std::nullopt;
    return camera->ScreenPointToRay(engine::Pointer::Position());
}

}  // namespace

void PuzzleBlockSwiper::Awake() {
    _blockLayerMask = engine::LayerMask::MaskOf(BlockSystem::EnsureBlockLayer());
    InputManager& input = InputManager::Instance();
    input.OnTouchEnter().Subscribe([this](const engine::Unit&) { TryStartDrag(); }).AddTo(*this);
    input.OnTouchStay().Subscribe([this](const engine::Unit&) { UpdateDrag(); }).AddTo(*this);
    input.OnTouchExit().Subscribe([this](const engine::Unit&) { EndDrag(); }).AddTo(*this);
}

PuzzleBlock* PuzzleBlockSwiper::CurrentBlock() const {
    return static_cast<PuzzleBlock*>(_currentBlock.Get());
}

void PuzzleBlockSwiper::TryStartDrag() {
    const std::optional<engine::Ray> ray = PointerRay();
    if (!ray)
        return;
    const std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast(*ray, engine::Physics::kInfinity, _blockLayerMask);
    if (!hit || !hit->gameObject)
        return;
    PuzzleBlock* block = hit->gameObject->GetComponentInParent<PuzzleBlock>();
    if (!block)
        return;
    _currentBlock = block;
    _isDragging = true;
    _onSelect.OnNext(block);
    _dragPlane = engine::Plane({0, 0, -1}, hit->point);
    _dragOffset = block->CenterPosition() - hit->point;
    BlockSystem::FieldNeighbours::SetCameraFollow(false);
}

void PuzzleBlockSwiper::UpdateDrag() {
    if (PuzzleBlock* block = CurrentBlock()) {
        if (const std::optional<engine::Ray> ray = PointerRay()) {
            const std::optional<float> distance = _dragPlane.Raycast(*ray);
            if (distance && *distance > 0) {
                _onDrag.OnNext({block, ray->GetPoint(*distance) + _dragOffset});
                return;
            }
        }
    }
    EndDrag();
}

void PuzzleBlockSwiper::EndDrag() {
    PuzzleBlock* remembered = CurrentBlock();
    _currentBlock = nullptr;
    BlockSystem::FieldNeighbours::SetCameraFollow(true);
    if (_isDragging) {
        _isDragging = false;
        _onRelease.OnNext(remembered);
    }
}

void PuzzleBlockSwiper::UpdateCanMoves(PuzzleBlock& block, bool canLeft, bool canRight, bool canUp,
                                       bool canDown) {
    engine::GameObject* parent = canMovesParent.Get();
    engine::GameObject* model = block.BlockModel();
    if (!parent || !model)
        return;
    parent->transform().SetParent(&model->transform(), false);
    parent->transform().SetLocalPosition({0, 0, 0});
    parent->transform().SetLocalScale({1, 1, 1});
    parent->SetActive(true);
    const std::pair<engine::GameObject*, bool> markers[] = {{canLeftMoveObject.Get(), canLeft},
                                                            {canRightMoveObject.Get(), canRight},
                                                            {canUpMoveObject.Get(), canUp},
                                                            {canDownMoveObject.Get(), canDown}};
    for (const auto& [marker, shown] : markers)
        if (marker)
            marker->SetActive(shown);
}

}  // namespace Scripts::Block
