#pragma once
// A modal message panel for the tutorial: a message, an OK label and a close button. It
// hides itself when it wakes. ShowAsync pauses the game (the time scale's rate 0), shows
// the message with the OK label hidden, shows the label after one second of real time,
// then waits for the close button's first click, hides the panel and sets the rate back
// to 1. The button takes no click before the OK label shows. Nothing in the lessons opens it
// yet; it is there for messages the tutorial may want to say.
//
// A per-scene manager on the panel's root object.

#include <string>

#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Tutorial {

class TutorialMessageManager : public VelmoraKit::Common::MonoSingleton<TutorialMessageManager> {
  public:
    static constexpr float kOkDelaySeconds = 1;

    // --- scene settings ---
    engine::Ref<engine::UiText> tmpMessage;
    engine::Ref<engine::UiText> tmpOK;
    engine::Ref<engine::Button> btnClose;

    engine::Task<> ShowAsync(std::string message);
    bool IsShowing() const { return _isShowing; }

  protected:
    void Awake() override;

  private:
    bool _isShowing = false;
};

}  // namespace Scripts::Tutorial
