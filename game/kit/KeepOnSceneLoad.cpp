/*
 * Exempts its object from destruction on scene loads, from Awake onward.
 */
#include "game/kit/KeepOnSceneLoad.h"

#include "engine/scene/GameObject.h"

namespace VelmoraKit::Common {

void KeepOnSceneLoad::Awake() {
    gameObject().DontDestroyOnLoad();
}

}  // namespace VelmoraKit::Common
