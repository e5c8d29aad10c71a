/*
 * Polls the button after the frame's updates and hands its flag to the animator through Copy,
 * which also remembers the value sent. Awake must find both parts first; otherwise _broken turns
 * the later callbacks into no-ops.
 */
#include "game/ui/ButtonInteractableAnimatorSync.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Scripts::UI {

void ButtonInteractableAnimatorSync::Awake() {
    button = gameObject().GetComponent<engine::Button>();
    if (!button || !animator) {
        engine::Log::Error("ButtonInteractableAnimatorSync on " + gameObject().Name() + ": no " +
                           (button ? "animator" : "button"));
        _broken = true;
        return;
    }
    previousInteractableState = button->IsInteractable();
    Copy();
}

void ButtonInteractableAnimatorSync::OnEnable() {
    if (!_broken)
        Copy();
}

void ButtonInteractableAnimatorSync::LateUpdate() {
    engine::Button* b = button.Get();
    if (_broken || !b)
        return;
    const bool interactable = b->IsInteractable();
    if (interactable == previousInteractableState)
        return;
    // Recorded before Copy, which returns early without an animator or a parameter name; otherwise
    // the same change would be tried again in each frame.
    previousInteractableState = interactable;
    Copy();
}

void ButtonInteractableAnimatorSync::Copy() {
    engine::Button* b = button.Get();
    engine::Animator* a = animator.Get();
    if (!b || !a || boolParameterName.empty())
        return;
    previousInteractableState = b->IsInteractable();
    a->SetBool(boolParameterName, previousInteractableState);
}

}  // namespace Scripts::UI
