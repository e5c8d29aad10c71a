#pragma once
// Turns the full-screen touch surface into three data-less events: touch began, touch
// held (every frame while down), touch ended. It is the fan-out for what only needs to
// know that the finger is down (the level's start, collecting coins and the star); the
// block swiper takes the surface's own pointer events, with their positions. A loop (a task on the
// manager's lifetime) watches two flags that the surface sets: a touch produces began and the first
// held in the same frame, one held per frame after, and ended in the first frame after the
// pointer-up, or as soon as the surface is disabled or the application is paused (a
// window losing focus), so nothing stays held. A pointer-up that arrives in the same
// frame as its pointer-down, before the loop has seen the down, is dropped with it.
//
// A per-scene manager. Presses on other UI elements never reach the surface.

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/tasks/Coroutines.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventReceiver.h"
#include "game/kit/MonoSingleton.h"

class InputManager : public VelmoraKit::Common::MonoSingleton<InputManager> {
  public:
    // --- scene settings ---
    engine::Ref<engine::Canvas> canvas;  // optional

    // The touch surface: its down calls TouchEnter, its up TouchExit; whether its object is
    // active is IsActive (switching input off switches the whole surface off, so a drag on
    // it ends too). Without a surface the manager counts as active and only direct calls
    // of TouchEnter / TouchExit drive it.
    void SetEventTrigger(engine::PointerEventReceiver& surface);
    engine::PointerEventReceiver* EventTrigger() const { return _eventTrigger.Get(); }

    engine::Observable<engine::Unit> OnTouchEnter() const { return _onTouchEnter; }
    engine::Observable<engine::Unit> OnTouchStay() const { return _onTouchStay; }
    engine::Observable<engine::Unit> OnTouchExit() const { return _onTouchExit; }

    bool IsActive() const;
    void SetIsActive(bool active);

    void TouchEnter() { _enterFlag = true; }
    void TouchExit() { _exitFlag = true; }

    // Once: puts the canvas on the main camera and starts the loop.
    void Init();

  protected:
    void Awake() override { Init(); }
    void InstanceInit() override { Init(); }
    void OnApplicationPause(bool paused) override;

  private:
    engine::Task<void> InputLoopAsync(engine::CancellationToken token);

    engine::Ref<engine::PointerEventReceiver> _eventTrigger;
    bool _isInitialized = false;
    bool _enterFlag = false;
    bool _exitFlag = false;
    engine::Subject<engine::Unit> _onTouchEnter;
    engine::Subject<engine::Unit> _onTouchStay;
    engine::Subject<engine::Unit> _onTouchExit;
};
