#pragma once
// While the device has no network connection the game's touch input is switched off and
// an error dialog shown: after more than 2 s of game time offline without a break, and
// again on every further offline frame, so closing the dialog while still offline only
// hides it until the next frame. Reconnecting resets the count but leaves an open dialog
// open until it is closed; closing it gives the touch input back.
// Main thread only.

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

class OfflinePause final : public engine::Component {
  public:
    static constexpr float kOfflineSeconds = 2;

    // --- scene settings ---
    engine::Ref<engine::GameObject> errorDialog;
    engine::Ref<engine::Button> closeButton;

    float errorTimer = 0;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Close();

    bool _inputSwitchedOff = false;
};
