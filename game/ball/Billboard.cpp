#include "game/ball/Billboard.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/ball/LookRotation.h"

namespace Scripts::Player {

void Billboard::Face() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    engine::Vec3 d = transform().Position() - camera->transform().Position();
    if (lockYAxis)
        d.y = 0;
    // At the camera itself there is no direction to face: keep the rotation.
    if (d.SqrMagnitude() < 1e-10f)
        return;
    transform().SetRotation(LookRotation(d));
}

}  // namespace Scripts::Player
