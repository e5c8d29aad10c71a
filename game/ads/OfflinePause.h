#pragma once
// While the device has no network connection the game's touch input is switched off and
// an error dialog shown: after more than 2 s of game time offline without a break, and
// again on every further offline frame, so closing the dialog while still offline only
// hides it until the next frame. Reconnecting resets the count but leaves an open dialog
// open until it is closed; closing it gives the touch input back.
//
// The device is asked at most every kPollSeconds of real time (the desktop's answer
// reads the system's network tables); between two asks the last answer holds. Main
// thread only.

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

class OfflinePause final : public engine::Component {
  public:
    static constexpr float kOfflineSeconds = 2;
    static constexpr double kPollSeconds = 0.25;

    // --- scene settings ---
    engine::Ref<engine::GameObject> errorDialog;
    engine::Ref<engine::Button> closeButton;

    float errorTimer = 0;

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool Online();
    void Close();

    bool _online = true;
    double _askedAt = -1;
    bool _inputSwitchedOff = false;
};
