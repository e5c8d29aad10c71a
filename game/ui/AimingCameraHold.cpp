/*
 * Decides each frame whether the camera's follow is paused for a hovering mouse. Update starts a
 * hold when Aiming finds a block under the pointer, and each ending goes through Let, which stamps
 * the time that the cooldown counts from.
 */
#include "game/ui/AimingCameraHold.h"

#include "engine/camera/Camera.h"
#include "engine/input/Hover.h"
#include "engine/input/Pointer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/block_field/BlockLayer.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/block_field/PuzzleBlockSwiper.h"
#include "game/camera/CameraManager.h"

namespace Scripts::UI {

using CameraSystems::CameraManager;

void AimingCameraHold::Awake() {
    _blockLayerMask = engine::LayerMask::MaskOf(BlockSystem::EnsureBlockLayer());
}

bool AimingCameraHold::Aiming(double now) const {
    const auto at = engine::Hover::Position();
    // The hover test comes before the raycast, so an idle or absent mouse costs no physics query.
    if (!at || now - engine::Hover::LastMoveTime() > kAimSeconds)
        return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return false;
    const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(*at),
                                              engine::Physics::kInfinity, _blockLayerMask);
    // The collider hit may sit on a child of the block, so the parents are searched too.
    return hit && hit->gameObject &&
           hit->gameObject->GetComponentInParent<BlockSystem::PuzzleBlock>() != nullptr;
}

void AimingCameraHold::Let() {
    // Update calls this on every frame with the button down; without a hold it must neither
    // restart the cooldown nor switch on a camera that something else stopped.
    if (!_holding)
        return;
    _holding = false;
    _letAt = engine::Time::UnscaledTime();
    // A block picked up meanwhile keeps the camera held through the touch path.
    const auto* swiper = Block::PuzzleBlockSwiper::Instance();
    if (swiper && swiper->IsDragging())
        return;
    if (auto* camera = CameraManager::Instance())
        camera->SetActive(true);
}

void AimingCameraHold::Update() {
    CameraManager* camera = CameraManager::Instance();
    if (!camera)
        return;
    const double now = engine::Time::UnscaledTime();
    if (engine::Pointer::IsDown()) {
        Let();
        return;
    }
    if (_holding) {
        // A hold begun at 10.0 ends on the first frame after 12.0, and the next can begin a second
        // after that frame.
        if (!Aiming(now) || now - _heldSince > kMaxHoldSeconds)
            Let();
        return;
    }
    // Only a camera that follows is held, and only for a mouse that aims at the field.
    if (camera->IsActive() && now - _letAt >= kCooldownSeconds && Aiming(now)) {
        camera->SetActive(false);
        _holding = true;
        _heldSince = now;
    }
}

}  // namespace Scripts::UI
