#include "game/hints/HintCoordinator.h"

#include "engine/time/Time.h"

void HintCoordinator::UpdateTimer() {
    _lastTime = static_cast<float>(engine::Time::TimeSinceStart());
    if (engine::GameObject* overlay = swipeTutorialObject.Get())
        overlay->SetActive(false);
}

void HintCoordinator::ListenTo(const Scripts::BlockSystem::FieldEvents& field) {
    field.OnLinksUpdated().Subscribe([this](const engine::Unit&) { GetHintAsync(); }).AddTo(*this);
}
