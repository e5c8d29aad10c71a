/*
 * Keeps a control's tint in step with its state. Changes of flag, press or target graphic end in
 * ApplyTint, which works the colour out anew instead of adjusting the last one, so repeated calls
 * do no harm.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    ApplyTint();
}

Graphic* Selectable::TargetGraphic() const {
    if (targetGraphic_)
        return targetGraphic_.Get();
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // The press is refused here only; losing interactability later leaves pressed_ set until the
    // touch ends.
    if (!IsInteractable())
        return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* graphic = TargetGraphic();
    if (!graphic)
        return;
    // Disabled is tested first and so wins over pressed.
    if (!IsInteractable())
        graphic->SetTint(colors_.disabled);
    else
        graphic->SetTint(pressed_ ? colors_.pressed : colors_.normal);
}

}  // namespace engine
