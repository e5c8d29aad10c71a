#pragma once
// Turns the touch events into picking up the block under the finger, reporting where the
// finger drags it, and letting it go. Picking casts a ray from the main camera through the
// pointer against the "Block" layer; the drag follows the finger on the plane through the
// touched point that faces the camera.
//
// A touch that hits no block reports nothing; its held frames only end the drag again
// (EndDrag is safe to call at any time and releases at most once per pick-up).
//
// A per-scene manager; it listens to InputManager from its creation.

#include "engine/core/Geometry.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::BlockSystem {
class PuzzleBlock;
}

namespace Scripts::Block {

using BlockSystem::PuzzleBlock;

struct DragReport {
    PuzzleBlock* block;
    engine::Vec3 position;  // where the block's cell should follow: finger + grab offset
};

class PuzzleBlockSwiper : public VelmoraKit::Common::MonoSingleton<PuzzleBlockSwiper> {
  public:
    // --- scene settings (direction markers; nothing in the game shows them) ---
    engine::Ref<engine::GameObject> canMovesParent;
    engine::Ref<engine::GameObject> canLeftMoveObject;
    engine::Ref<engine::GameObject> canRightMoveObject;
    engine::Ref<engine::GameObject> canUpMoveObject;
    engine::Ref<engine::GameObject> canDownMoveObject;

    engine::Observable<PuzzleBlock*> OnSelect() const { return _onSelect; }
    engine::Observable<DragReport> OnDrag() const { return _onDrag; }
    engine::Observable<PuzzleBlock*> OnRelease() const { return _onRelease; }

    void TryStartDrag();
    void UpdateDrag();
    void EndDrag();
    void Cancel() { EndDrag(); }
    void UpdateCanMoves(PuzzleBlock& block, bool canLeft, bool canRight, bool canUp, bool canDown);

    bool IsDragging() const { return _isDragging; }
    PuzzleBlock* CurrentBlock() const;

  protected:
    void Awake() override;

  private:
    int _blockLayerMask = 0;
    bool _isDragging = false;
    engine::Ref<engine::Component> _currentBlock;
    engine::Plane _dragPlane;
    engine::Vec3 _dragOffset{};
    engine::Subject<PuzzleBlock*> _onSelect;
    engine::Subject<DragReport> _onDrag;
    engine::Subject<PuzzleBlock*> _onRelease;
};

}  // namespace Scripts::Block
