/*
 * Adds the pool, scene holder and time scale managers to the scene being built, in that order,
 * through the shared AddManager helper.
 */
#include "game/scenes/SceneBasics.h"

#include "engine/scene/GameObject.h"
#include "game/kit/PoolManager.h"
#include "game/kit/SceneDirectlyManager.h"
#include "game/time/TimeScaleManager.h"

namespace Scenes {

void AddSceneBasics() {
    using VelmoraKit::Common::AddManager;
    AddManager<VelmoraKit::Common::PoolManager>();
    AddManager<SceneDirectlyManager>();
    AddManager<Scripts::Player::TimeScaleManager>();
}

}  // namespace Scenes
