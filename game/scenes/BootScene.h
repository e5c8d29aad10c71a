#pragma once
// The boot scene (build index 0) and the process-wide SceneChanger template it leads to.

namespace Scenes {

// Registers the "SceneChanger" template: the changer with one black full-screen cover.
void RegisterSceneChangerTemplate();
// The splash: a camera, a dark screen with the game's name and the boot step, the
// Startup component that runs the boot with its consent step, and the interstitial
// countdown that the game scene plays (it survives scene loads).
void BuildBootScene();

}  // namespace Scenes
