#pragma once
// The game flow's screens in the game scene, built for its SceneProgressManager: the
// ready panel ("Tap to start"), the level-complete panel with the next button, the
// game-over panel with the retry button, the black board that dims the field behind
// them, and the level text. Call inside the scene's builder, before the scene wakes.

namespace Main::Scripts::System {
class SceneProgressManager;
}

namespace Scenes {

void BuildFlowPanels(Main::Scripts::System::SceneProgressManager& flow);

}  // namespace Scenes
