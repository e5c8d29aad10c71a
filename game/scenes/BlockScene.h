#pragma once
// "BlockScene", the game scene every level loads: the camera rig, the ceiling, the
// field, the ball, the rewards and their counters, the screens, and the level flow,
// which is built last so that every manager it sets up is awake.

namespace Scenes {

void BuildBlockScene();

}  // namespace Scenes
