/*
 * Keeps at most one block held between a pointer down and its up. TryStartDrag fills the shared
 * drag state (block, flag, plane and offset), and UpdateDrag turns each later screen position into
 * a target for the field. A hold ends in one of two ways: EndDrag clears it and reports the
 * release, while Drop alone clears it when the field itself has refused. Both pass through Drop,
 * which turns the camera follow back on. Awake has to run before the first touch, because the
 * picking ray uses its layer mask.
 */
#include "game/block_field/PuzzleBlockSwiper.h"

#include "engine/camera/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/block_field/BlockLayer.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/camera/CameraManager.h"

namespace Scripts::Block {

namespace {

std::optional<engine::Ray> RayAt(engine::Vec2 screenPosition) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return std::nullopt;
    return camera->ScreenPointToRay(screenPosition);
}

void SetCameraFollow(bool active) {
    if (auto* camera = CameraSystems::CameraManager::Instance())
        camera->SetActive(active);
}

}  // namespace

void PuzzleBlockSwiper::Awake() {
    _blockLayerMask = engine::LayerMask::MaskOf(BlockSystem::EnsureBlockLayer());
}

// Each call adds another three subscriptions, so a second call with the same surface would handle
// every event twice.
void PuzzleBlockSwiper::SetSurface(engine::PointerEventReceiver& surface) {
    surface.OnPointerDownAsObservable()
        .Subscribe([this](const engine::PointerEventData& e) { TryStartDrag(e.position); })
        .AddTo(*this);
    surface.OnDragAsObservable()
        .Subscribe([this](const engine::PointerEventData& e) { UpdateDrag(e.position); })
        .AddTo(*this);
    surface.OnPointerUpAsObservable()
        .Subscribe([this](const engine::PointerEventData&) { EndDrag(); })
        .AddTo(*this);
}

void PuzzleBlockSwiper::OnApplicationPause(bool paused) {
    // The pointer up may never arrive once the application is paused, so the hold is ended here.
    // Resuming does not restore it.
    if (paused)
        EndDrag();
}

PuzzleBlock* PuzzleBlockSwiper::CurrentBlock() const {
    // The reference is stored as a plain component, but TryStartDrag assigns it nothing other than
    // a PuzzleBlock, which makes the cast valid. An empty reference gives null.
    return static_cast<PuzzleBlock*>(_currentBlock.Get());
}

void PuzzleBlockSwiper::TryStartDrag(engine::Vec2 screenPosition) {
    // A new down first releases whatever an earlier touch still holds, so the field gets that
    // release before the next select.
    EndDrag();
    const std::optional<engine::Ray> ray = RayAt(screenPosition);
    if (!ray)
        return;
    const std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast(*ray, engine::Physics::kInfinity, _blockLayerMask);
    if (!hit || !hit->gameObject)
        return;
    // The collider may sit on a child of the block's object, so the search goes up through its
    // parents.
    PuzzleBlock* block = hit->gameObject->GetComponentInParent<PuzzleBlock>();
    auto* field = BlockSystem::BlockManager::Instance();
    if (!block || !field)
        return;
    _currentBlock = block;
    _isDragging = true;
    _dragPlane = engine::Plane({0, 0, -1}, hit->point);
    // Keeps the grab point under the finger: a block centred at (3, 4) and touched at (3.3, 4.2)
    // gets the offset (-0.3, -0.2). Without it the centre would jump to the finger on the first
    // drag.
    _dragOffset = block->CenterPosition() - hit->point;
    SetCameraFollow(false);
    // A refused block was never taken by the field, so the state set above is cleared without
    // reporting a release.
    if (!field->OnSelectBlock(block))
        Drop();
}

void PuzzleBlockSwiper::UpdateDrag(engine::Vec2 screenPosition) {
    if (!_isDragging)
        return;
    PuzzleBlock* block = CurrentBlock();
    auto* field = BlockSystem::BlockManager::Instance();
    const std::optional<engine::Vec3> target = DragTarget(screenPosition);
    // A lost block, field or drag target ends the hold as a normal release, unlike a refusal by
    // OnDragBlock below, which calls Drop alone.
    if (!block || !field || !target) {
        EndDrag();
        return;
    }
    if (!field->OnDragBlock(block, *target))
        Drop();
}

std::optional<engine::Vec3> PuzzleBlockSwiper::DragTarget(engine::Vec2 screenPosition) const {
    const std::optional<engine::Ray> ray = RayAt(screenPosition);
    if (!ray)
        return std::nullopt;
    const std::optional<float> distance = _dragPlane.Raycast(*ray);
    // A plane at or behind the ray's start gives no usable point.
    if (!distance || *distance <= 0)
        return std::nullopt;
    return ray->GetPoint(*distance) + _dragOffset;
}

void PuzzleBlockSwiper::EndDrag() {
    if (!_isDragging)
        return;
    // Read before Drop clears it. The state is already empty when the field hears the release, so
    // an EndDrag called from there does nothing. The block passed on can be null if it is gone.
    PuzzleBlock* remembered = CurrentBlock();
    Drop();
    if (auto* field = BlockSystem::BlockManager::Instance())
        field->OnReleaseBlock(remembered);
}

void PuzzleBlockSwiper::Drop() {
    _currentBlock = nullptr;
    _isDragging = false;
    SetCameraFollow(true);
}

void PuzzleBlockSwiper::UpdateCanMoves(PuzzleBlock& block, bool canLeft, bool canRight, bool canUp,
                                       bool canDown) {
    engine::GameObject* parent = canMovesParent.Get();
    engine::GameObject* model = block.BlockModel();
    if (!parent || !model)
        return;
    // Parented without keeping the world placement, then reset, so the markers sit at the model's
    // origin, take its scale and move with it. One marker set serves whichever block was passed
    // last.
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
