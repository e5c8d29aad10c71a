#include "game/ball/DepthInfoManager.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/ball/BallManager.h"
#include "game/ball/GaugeFill.h"
#include "game/block_field/BlockManager.h"
#include "game/stage/Ceiling.h"

namespace Scripts::Player {

float DepthGaugeValue(float y, float bottom) {
    if (bottom == 0)
        return 0;
    return std::clamp((y - bottom) / (0 - bottom), 0.0f, 1.0f);
}

void DepthInfoManager::Update() {
    if (!BallManager::Instance().BallObject())
        return;
    const float bottom =
        Scripts::BlockSystem::BlockManager::Instance().MaxDepth() + goalDepthOffset;
    if (const engine::Camera* camera = engine::Camera::main())
        _ballValue = DepthGaugeValue(camera->transform().Position().y, bottom);
    _ceilingValue =
        DepthGaugeValue(Scripts::LevelSystem::Ceiling::Instance().transform().Position().y, bottom);
    SetGaugeFill(ballSlider.Get(), _ballValue);
    SetGaugeFill(ceilingSlider.Get(), _ceilingValue);
}

}  // namespace Scripts::Player
