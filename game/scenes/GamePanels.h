#pragma once
// The game scene's screens on the HUD canvas: the ready screen shown until the first
// tap, the level-complete screen with its next button, the game-over screen with its
// retry button, and the level number.

namespace engine {
class Button;
class GameObject;
class RectTransform;
class UiText;
}  // namespace engine

namespace Scenes {

struct GamePanels {
    engine::GameObject* ready = nullptr;
    engine::GameObject* complete = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::Button* next = nullptr;
    engine::Button* retry = nullptr;
    engine::UiText* levelText = nullptr;
};

// Built under `hud` (a screen canvas laid out for 720 x 1280).
GamePanels BuildGamePanels(engine::RectTransform& hud);

}  // namespace Scenes
