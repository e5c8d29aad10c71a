#pragma once
// Says how the game's screens stand in the desktop runner's state reports
// (--report-state), under "game" -> "ui": whether the options panel, the "Paused" overlay
// and the levels screen are up, the time scale, the master volume in decibels, the
// switches, the levels grid's scroll position and cell index, and where the controls a
// player would press are (picture pixels, top-left origin: x, y, w, h), so that a test
// driving the real window knows where to click. Lives on the game scene; its field
// leaves the report with it.

#include <string>

#include "engine/platform/StateReport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace Scripts::UI {

class LevelSelectScreen;
class OptionManager;

class UiStateReport final : public engine::Component {
  public:
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> soundSwitch;
    engine::Ref<engine::Button> hapticSwitch;
    engine::Ref<engine::Button> levelsButton;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> consentButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<LevelSelectScreen> levels;

    nlohmann::json Fields() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::StateReportFieldId _field{};
    bool _added = false;
};

}  // namespace Scripts::UI
