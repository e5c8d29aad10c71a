/*
 * Turns the heights of the camera and ceiling into gauge fills each frame, skipping the frame
 * while a needed manager or the ball's object is absent.
 */
#include "game/ball/DepthInfoManager.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/ball/BallManager.h"
#include "game/block_field/BlockManager.h"
#include "game/rewards/GaugeFill.h"
#include "game/stage/Ceiling.h"

namespace Scripts::Player {

float DepthGaugeValue(float y, float bottom) {
    if (bottom == 0)
        return 0;
    // With bottom -40, a y of -10 gives 30 / 40 = 0.75; heights above 0 stay at 1.
    return std::clamp((y - bottom) / (0 - bottom), 0.0f, 1.0f);
}

void DepthInfoManager::Update() {
    const BallManager* balls = BallManager::Instance();
    const auto* field = Scripts::BlockSystem::BlockManager::Instance();
    const auto* ceiling = Scripts::LevelSystem::Ceiling::Instance();
    if (!balls || !field || !ceiling || !balls->BallObject())
        return;
    const float bottom = field->MaxDepth() + goalDepthOffset;
    // Without a main camera the last value is kept and shown again.
    if (const engine::Camera* camera = engine::Camera::main())
        _ballValue = DepthGaugeValue(camera->transform().Position().y, bottom);
    _ceilingValue = DepthGaugeValue(ceiling->transform().Position().y, bottom);
    SetGaugeFill(ballSlider.Get(), _ballValue);
    SetGaugeFill(ceilingSlider.Get(), _ceilingValue);
}

}  // namespace Scripts::Player
