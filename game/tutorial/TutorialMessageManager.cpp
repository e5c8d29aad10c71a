/*
 * Shows a message as one coroutine that stops game time through TimeScaleManager, waits for the
 * player and starts time again. _isShowing ties ShowAsync to Awake, which must not hide a panel
 * that is just being opened.
 */
#include "game/tutorial/TutorialMessageManager.h"

#include "engine/tasks/Coroutines.h"
#include "game/time/TimeScaleManager.h"

namespace Scripts::Tutorial {

namespace {

void SetRate(float rate) {
    if (auto* time = Player::TimeScaleManager::Instance())
        time->SetTimeScaleRate(rate);
}

}  // namespace

void TutorialMessageManager::Awake() {
    // A panel first woken by ShowAsync itself stays up.
    if (!_isShowing)
        gameObject().SetActive(false);
}

engine::Task<> TutorialMessageManager::ShowAsync(std::string message) {
    SetRate(0);
    // Set before the panel is activated, because the first activation can run Awake, which hides
    // the panel unless this is true.
    _isShowing = true;
    if (engine::UiText* text = tmpMessage.Get())
        text->SetText(std::move(message));
    if (engine::UiText* ok = tmpOK.Get())
        ok->gameObject().SetActive(false);
    if (engine::Button* close = btnClose.Get())
        close->SetInteractable(false);
    gameObject().SetActive(true);
    // A delay in game time would not end at rate 0.
    co_await engine::Delay(kOkDelaySeconds, engine::DelayType::Realtime);
    if (engine::UiText* ok = tmpOK.Get())
        ok->gameObject().SetActive(true);
    // Without a close button there is no click to wait for, and the panel closes right after the
    // delay.
    if (engine::Button* close = btnClose.Get()) {
        close->SetInteractable(true);
        co_await engine::FirstValue(close->OnClickAsObservable());
    }
    gameObject().SetActive(false);
    _isShowing = false;
    SetRate(1);
}

}  // namespace Scripts::Tutorial
