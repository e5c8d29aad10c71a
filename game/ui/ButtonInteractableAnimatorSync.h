#pragma once
// Shows whether a button can be used through an animator: the button's interactable flag
// is copied to the animator's bool boolParameterName at creation, whenever the component
// is enabled, and in every frame where the flag changed. A missing button (on the same
// object) or animator is logged as an error and the component does nothing more.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace Scripts::UI {

class ButtonInteractableAnimatorSync : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    std::string boolParameterName = "IsInteractable";

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Copy();

    engine::Ref<engine::Button> button;
    bool previousInteractableState = false;
    bool _broken = false;
};

}  // namespace Scripts::UI
