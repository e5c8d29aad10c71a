// The field's calls into the camera and the ceiling.

#include "game/block_field/FieldNeighbours.h"
#include "game/camera/CameraManager.h"
#include "game/stage/Ceiling.h"

namespace Scripts::BlockSystem::FieldNeighbours {

// Asks the camera manager on each call and caches nothing, so the caller gets the centre as it is
// now.
float CameraCenterPositionX() {
    return CameraSystems::CameraManager::Instance().CenterPositionX();
}

void SetCameraFollow(bool active) {
    CameraSystems::CameraManager::Instance().SetActive(active);
}

// The flag goes through unchanged, so holding a block calls for false here.
void SetCeilingActive(bool active) {
    LevelSystem::Ceiling::Instance().SetIsActive(active);
}

void SetCeilingSpeedFromLayer(int layer) {
    LevelSystem::Ceiling::Instance().SetSpeedFromLayer(layer);
}

}  // namespace Scripts::BlockSystem::FieldNeighbours
