/*
 * Watches reachability frame by frame and turns a long enough outage into a blocked game with a
 * dialog. Update runs the count and does the blocking, Close undoes it, and the flag they share
 * tells Close whether the input was on when Update took it away.
 */
#include "game/ads/OfflinePause.h"

#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/block_field/InputManager.h"

void OfflinePause::Awake() {
    if (engine::Button* close = closeButton.Get())
        close->OnClickAsObservable()
            .Subscribe([this](const engine::Unit&) { Close(); })
            .AddTo(*this);
}

void OfflinePause::Update() {
    if (engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable) {
        errorTimer = 0;
        return;
    }
    errorTimer += engine::Time::DeltaTime();
    if (errorTimer <= kOfflineSeconds)
        return;
    if (InputManager* input = InputManager::Instance()) {
        // Later offline frames find the input already off, so the flag is only ever raised here,
        // not reassigned, and lasts until Close.
        if (input->IsActive())
            _inputSwitchedOff = true;
        input->SetIsActive(false);
    }
    if (engine::GameObject* dialog = errorDialog.Get())
        dialog->SetActive(true);
}

void OfflinePause::Close() {
    if (engine::GameObject* dialog = errorDialog.Get())
        dialog->SetActive(false);
    // Only what this switched off comes back: a level that ended keeps its input off.
    if (_inputSwitchedOff)
        if (InputManager* input = InputManager::Instance())
            input->SetIsActive(true);
    _inputSwitchedOff = false;
}
