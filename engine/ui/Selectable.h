#pragma once
// The base of UI controls: an interactable flag, and a tint of its target graphic for
// the control's state (normal, pressed while the touch that went down on it lasts,
// disabled). The tint multiplies into the graphic's colour without replacing it.
//
// IsInteractable() is the flag together with the component being enabled and every
// canvas group above allowing interaction; a control that is not interactable still
// takes touches (it is hit like any graphic) but does not react to them.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

struct SelectableColors {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    // The graphic tinted; the graphic on the same object unless set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const SelectableColors& Colors() const { return colors_; }
    void SetColors(const SelectableColors& colors) { colors_ = colors; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

  protected:
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    // Canvas groups may change at any time: the tint follows once per frame.
    void LateUpdate() override { ApplyTint(); }
    void ApplyTint();

  private:
    Ref<Graphic> targetGraphic_;
    SelectableColors colors_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
