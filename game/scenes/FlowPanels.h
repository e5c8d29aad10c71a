#pragma once
// The game flow's screens in the game scene, built for its SceneProgressManager: the
// ready panel ("Tap to start" on a backing), the level-complete panel (what the level
// earned and the time taken, the next button) over the black board that dims the field,
// the game-over panel over its own dim (why the level was lost and what is kept, the
// retry button), and the level text on the HUD's layout. Each result panel carries its
// ResultScreen, which the scene builder tells the level's news. Call inside the scene's
// builder, before the scene wakes, after the flow's counters are set.

namespace Main::Scripts::System {
class SceneProgressManager;
}
namespace Scripts::UI {
class ResultScreen;
}
namespace engine {
class Button;
}

namespace Scenes {

struct FlowScreens {
    Scripts::UI::ResultScreen* complete = nullptr;
    Scripts::UI::ResultScreen* gameOver = nullptr;
    engine::Button* next = nullptr;
    engine::Button* retry = nullptr;
};

FlowScreens BuildFlowPanels(Main::Scripts::System::SceneProgressManager& flow);

}  // namespace Scenes
