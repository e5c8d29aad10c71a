#pragma once
// The managers every scene of the game holds, each on an object named after it: the
// pools, the holders that keep dynamic objects tidy, and the time scale. A scene builder
// adds them first, before anything that rents, parents or slows time.

namespace Scenes {

void AddSceneBasics();

}  // namespace Scenes
