#pragma once
// The touch surface's drag handler: picks up the block under the finger, tells the field
// where the finger drags it, and lets it go. Picking casts a ray from the main camera
// through the touch's screen position against the "Block" layer; the drag follows the
// finger on the plane through the touched point that faces the camera.
//
// It hears the surface's own pointer events (down, drag, up), so the position always
// comes with the event. It calls the field (BlockManager's OnSelectBlock, OnDragBlock,
// OnReleaseBlock); the field answers through their results and never calls back. While a
// block is held the camera's vertical follow is off.
//
// A touch that hits no block, or a block the field will not pick up, holds nothing: its
// drag and up do nothing. The drag also ends when the surface goes away (its object is
// switched off, as at a game over) or the application pauses (the window lost focus).
//
// A per-scene manager on the touch surface's object; SetSurface once, from the scene.

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventReceiver.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::BlockSystem {
class PuzzleBlock;
}

namespace Scripts::Block {

using BlockSystem::PuzzleBlock;

class PuzzleBlockSwiper : public VelmoraKit::Common::MonoSingleton<PuzzleBlockSwiper> {
  public:
    // --- scene settings (direction markers; nothing in the game shows them) ---
    engine::Ref<engine::GameObject> canMovesParent;
    engine::Ref<engine::GameObject> canLeftMoveObject;
    engine::Ref<engine::GameObject> canRightMoveObject;
    engine::Ref<engine::GameObject> canUpMoveObject;
    engine::Ref<engine::GameObject> canDownMoveObject;

    // Listens to the surface's down, drag and up for as long as this swiper lives.
    void SetSurface(engine::PointerEventReceiver& surface);

    // The touch path, with the touch's screen position.
    void TryStartDrag(engine::Vec2 screenPosition);
    void UpdateDrag(engine::Vec2 screenPosition);
    // Lets go of the held block (the field hears the release); does nothing when none is.
    void EndDrag();
    void UpdateCanMoves(PuzzleBlock& block, bool canLeft, bool canRight, bool canUp, bool canDown);

    bool IsDragging() const { return _isDragging; }
    PuzzleBlock* CurrentBlock() const;

  protected:
    void Awake() override;
    void OnDisable() override { EndDrag(); }
    void OnApplicationPause(bool paused) override;

  private:
    // Holds nothing any more, without telling the field (it let go itself).
    void Drop();
    // Where the held block's cell follows the finger: on the drag plane, plus the grab
    // offset; none when the ray misses the plane.
    std::optional<engine::Vec3> DragTarget(engine::Vec2 screenPosition) const;

    int _blockLayerMask = 0;
    bool _isDragging = false;
    engine::Ref<engine::Component> _currentBlock;
    engine::Plane _dragPlane;
    engine::Vec3 _dragOffset{};
};

}  // namespace Scripts::Block
