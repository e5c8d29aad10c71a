#pragma once
// The tutorial's scene objects in the game scene, built for its TutorialManager and the
// move hints: the swipe overlay (line, arrow head and pointing hand, in the world, over
// the blocks), the swipe instruction, the correct mark, the ceiling warning's marker (in
// the world, under the spikes) and screen cover, the tutorial message panel, and the
// three layouts from the "TutorialLayouts" asset. Everything starts hidden; the UI takes
// no touches except the message panel's, which is modal.
//
// Call inside the scene's builder, before the level setup wakes. Registers the
// SwipeTutorial and the TutorialMessageManager.

namespace Scripts::Tutorial {
class TutorialManager;
}
class HintCoordinator;

namespace Scenes {

void BuildTutorialObjects(Scripts::Tutorial::TutorialManager& tutorial, HintCoordinator& hints);

}  // namespace Scenes
