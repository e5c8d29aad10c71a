/*
 * Marks its own object, on waking, to outlive scene loads.
 */
#include "game/kit/SurvivesSceneLoad.h"

#include "engine/scene/GameObject.h"

namespace VelmoraKit::Common {

void SurvivesSceneLoad::Awake() {
    gameObject().SurviveSceneLoad();
}

}  // namespace VelmoraKit::Common
