/*
 * Pointer events and direct calls only set flags; one loop, started by Init, reads them and raises
 * the began, held and ended events. Subscribers therefore hear a touch from the loop, not from
 * inside the pointer callback.
 */
#include "game/block_field/InputManager.h"

#include "engine/camera/Camera.h"

void InputManager::SetEventTrigger(engine::PointerEventReceiver& surface) {
    _eventTrigger = &surface;
    surface.OnPointerDownAsObservable()
        .Subscribe([this](const engine::PointerEventData&) { TouchEnter(); })
        .AddTo(*this);
    surface.OnPointerUpAsObservable()
        .Subscribe([this](const engine::PointerEventData&) { TouchExit(); })
        .AddTo(*this);
}

bool InputManager::IsActive() const {
    const engine::PointerEventReceiver* surface = _eventTrigger.Get();
    return !surface || surface->gameObject().ActiveInHierarchy();
}

void InputManager::SetIsActive(bool active) {
    if (engine::PointerEventReceiver* surface = _eventTrigger.Get())
        surface->gameObject().SetActive(active);
}

void InputManager::Init() {
    // Awake and InstanceInit both lead here; a second loop would compete for the same two flags.
    if (_isInitialized)
        return;
    _isInitialized = true;
    if (engine::Canvas* ui = canvas.Get()) {
        ui->SetWorldCamera(engine::Camera::main());
        ui->SetPlaneDistance(1);
    }
    InputLoopAsync(GetCancellationTokenOnDestroy()).Forget();
}

void InputManager::OnApplicationPause(bool paused) {
    // A paused application (the window lost focus) ends any touch in progress.
    if (paused)
        TouchExit();
}

engine::Task<void> InputManager::InputLoopAsync(engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        co_await engine::WaitUntil([this] { return _enterFlag; }, token);
        _enterFlag = false;
        // An exit left over from before this touch, such as a pause while idle, would otherwise
        // end it before its first held event.
        _exitFlag = false;
        _onTouchEnter.OnNext();
        while (!_exitFlag && !token.IsCancellationRequested() && IsActive()) {
            _onTouchStay.OnNext();
            co_await engine::NextFrame(token);
        }
        // A second press during the touch has set this flag again; clearing it keeps that press
        // from starting another touch.
        _enterFlag = false;
        _exitFlag = false;
        _onTouchExit.OnNext();
    }
}
