#pragma once
// Says how the level stands in the desktop runner's state reports (--report-state):
// the level played, whether the ready screen is up, the ball's height and the life
// points. Lives on the game scene; its fields leave the report with it.

#include <vector>

#include "engine/platform/StateReport.h"
#include "engine/scene/Component.h"

namespace Main::Scripts::System {

class GameStateReport final : public engine::Component {
  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<engine::StateReportFieldId> _fields;
};

}  // namespace Main::Scripts::System
