/*
 * Answers questions about the live scene for the scripted players: where a press would land,
 * whether the first touch is still awaited, and whether a scene change is running. Nothing is
 * cached: each call looks the objects up again, so an answer holds only for the moment it is
 * given.
 */
#include "app/PlayPlayer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/BallManager.h"
#include "game/game_flow/SceneChanger.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/ui/OptionManager.h"

namespace app {

std::vector<engine::Vec2> VisibleButtonCentres() {
    std::vector<engine::Vec2> centres;
    for (engine::Button* button : engine::World::FindObjectsOfType<engine::Button>()) {
        if (!button->IsActiveAndEnabled() || !button->IsInteractable())
            continue;
        // The settings button and the options panel are not the level's own screens.
        const auto* options = Scripts::UI::OptionManager::IfRegistered();
        if (options && options->IsOptionsControl(*button))
            continue;
        // A button without a RectTransform has no place to press, so it is left out.
        const auto* rect = button->GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        const engine::Rect screen = rect->ScreenRect();
        // For example, x = 100 and width = 40 give a centre of 120.
        centres.push_back({screen.x + screen.width / 2, screen.y + screen.height / 2});
    }
    return centres;
}

bool WaitingForFirstTouch() {
    const auto* flow = Main::Scripts::System::SceneProgressManager::IfRegistered();
    if (!flow || !flow->gameStartPanel || !flow->gameStartPanel->ActiveSelf())
        return false;
    const auto* manager = Scripts::Player::BallManager::IfRegistered();
    // With no ball manager registered this still answers true.
    return !(manager && manager->BallEnable());
}

bool SceneChanging() {
    const auto* changer =
        engine::World::FindObjectOfType<Main::Scripts::System::SceneChanger>(true);
    return changer && changer->IsChanging();
}

}  // namespace app
