#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

namespace {

// Enabled event systems, in the order they were enabled.
std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Our input hook is in the engine while any event system is enabled.
struct InputHook {
    Engine* engine = nullptr;
    PhaseHookId id{};
};
InputHook g_hook;

// Delivers a copy: a handler may end the touch (switch the system off) while others of
// the same object still have to hear the event.
template <class Handler, class Call>
void Send(GameObject* target, const PointerEventData& touch, Call call) {
    const PointerEventData event = touch;
    ExecuteOn<Handler>(target, [&](Handler& handler) { call(handler, event); });
}

}  // namespace

EventSystem* EventSystem::Current() {
    auto& systems = Registry();
    return systems.empty() ? nullptr : systems.back();
}

bool EventSystem::IsPointerOverUi() {
    return static_cast<bool>(RaycastUi(Pointer::Position()));
}

void EventSystem::OnEnable() {
    Registry().push_back(this);
    Engine* engine = Engine::Current();
    if (!engine || g_hook.engine == engine)
        return;
    g_hook = {engine, engine->AddPhaseHook(FramePhase::Input, [] { RouteFrame(); })};
}

void EventSystem::OnDisable() {
    Release();
    auto& systems = Registry();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
    if (systems.empty() && g_hook.engine) {
        // Only the engine that took the hook may be asked to drop it; an engine that
        // has gone took its hooks with it.
        if (g_hook.engine == Engine::Current())
            g_hook.engine->RemovePhaseHook(g_hook.id);
        g_hook = {};
    }
}

void EventSystem::RouteFrame() {
    EventSystem* system = Current();
    if (!system)
        return;
    Ref<EventSystem> alive = system;
    for (const PointerEvent& event : Pointer::FrameEvents()) {
        if (!alive || Current() != system)
            return;
        system->Route(event);
    }
}

void EventSystem::Route(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            OnDown(event);
            break;
        case PointerPhase::Move:
            OnMove(event);
            break;
        case PointerPhase::Up:
            OnUp(event);
            break;
    }
}

void EventSystem::OnDown(const PointerEvent& event) {
    Release();
    const UiHit hit = RaycastUi(event.position);
    if (hit)
        Pointer::ClaimTouch();
    touch_.emplace();
    touch_->touchId = event.touchId;
    touch_->position = touch_->pressPosition = event.position;
    touch_->pressTime = Time::UnscaledTime();
    touch_->rawPointerPress = hit.object;
    touch_->eligibleForClick = true;

    GameObject* press = FindHandlerObject<PointerDownHandler>(hit.object);
    if (!press)
        press = FindHandlerObject<PointerClickHandler>(hit.object);
    touch_->pointerPress = press;
    GameObject* drag = FindHandlerObject<DragHandler>(hit.object);
    touch_->pointerDrag = drag;

    Send<PointerDownHandler>(press, *touch_,
                             [](PointerDownHandler& h, const auto& e) { h.OnPointerDown(e); });
    if (touch_ && touch_->pointerDrag)
        Send<InitializePotentialDragHandler>(
            touch_->pointerDrag.Get(), *touch_,
            [](auto& h, const auto& e) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::OnMove(const PointerEvent& event) {
    if (!touch_)
        return;
    touch_->delta = event.position - touch_->position;
    touch_->position = event.position;
    BeginDragIfFar(*touch_);
    if (touch_ && touch_->dragging)
        Send<DragHandler>(touch_->pointerDrag.Get(), *touch_,
                          [](DragHandler& h, const auto& e) { h.OnDrag(e); });
}

void EventSystem::BeginDragIfFar(PointerEventData& touch) {
    if (touch.dragging || !touch.pointerDrag)
        return;
    if (Vec2::Distance(touch.position, touch.pressPosition) < dragThreshold_)
        return;
    touch.dragging = true;
    Send<BeginDragHandler>(touch.pointerDrag.Get(), touch,
                           [](BeginDragHandler& h, const auto& e) { h.OnBeginDrag(e); });
    if (!touch_ || touch_->pointerPress == touch_->pointerDrag)
        return;
    // Another object drags (a scroll area under a button): the press ends here.
    touch_->eligibleForClick = false;
    GameObject* press = touch_->pointerPress.Get();
    touch_->pointerPress = nullptr;
    Send<PointerUpHandler>(press, *touch_,
                           [](PointerUpHandler& h, const auto& e) { h.OnPointerUp(e); });
}

void EventSystem::OnUp(const PointerEvent& event) {
    if (!touch_)
        return;
    // An end without a lift (input switched off, the pointer lost) lets go of what the
    // touch held, with no click.
    if (!event.lifted) {
        Release();
        return;
    }
    // Taken out first, as in Release: a handler that switches the system off (the scene
    // changer does, at the start of a change) must not end this touch a second time.
    PointerEventData touch = std::move(*touch_);
    touch_.reset();
    touch.delta = event.position - touch.position;
    touch.position = event.position;
    const UiHit hit = RaycastUi(event.position);
    GameObject* press = touch.pointerPress.Get();
    // Decided before the up goes out, so that up handlers can tell a click is coming.
    touch.eligibleForClick = touch.eligibleForClick && press &&
                             FindHandlerObject<PointerClickHandler>(hit.object) == press;
    const Ref<EventSystem> alive = this;
    Send<PointerUpHandler>(press, touch,
                           [](PointerUpHandler& h, const auto& e) { h.OnPointerUp(e); });
    // Switched off by the up: the UI's events are off, so no click.
    if (touch.eligibleForClick && alive && IsActiveAndEnabled())
        Send<PointerClickHandler>(
            touch.pointerPress.Get(), touch,
            [](PointerClickHandler& h, const auto& e) { h.OnPointerClick(e); });
    if (touch.dragging)
        Send<EndDragHandler>(touch.pointerDrag.Get(), touch,
                             [](EndDragHandler& h, const auto& e) { h.OnEndDrag(e); });
}

void EventSystem::Release() {
    if (!touch_)
        return;
    // Taken out first: the handlers below may switch the system off again.
    PointerEventData touch = std::move(*touch_);
    touch_.reset();
    touch.eligibleForClick = false;
    Send<PointerUpHandler>(touch.pointerPress.Get(), touch,
                           [](PointerUpHandler& h, const auto& e) { h.OnPointerUp(e); });
    if (touch.dragging)
        Send<EndDragHandler>(touch.pointerDrag.Get(), touch,
                             [](EndDragHandler& h, const auto& e) { h.OnEndDrag(e); });
}

}  // namespace engine
