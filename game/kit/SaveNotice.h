#pragma once
// Tells the player when progress cannot be saved, and keeps trying. A save point that
// fails (a read-only or full disk, a folder the player may not write) leaves its values
// pending in the store, so the game plays on with progress in memory; this component,
// which each scene builder puts on its canvas, then shows why on screen, says it once in
// the log, and tries the save again every kRetrySeconds of real time until it works.
// Once a save succeeds the banner goes away and the log says so.
//
// The log line is said once per run of failures, across scene loads; each scene's
// banner shows for as long as saving fails.

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/UiText.h"

namespace VelmoraKit::Common {

class SaveNotice final : public engine::Component {
  public:
    static constexpr double kRetrySeconds = 5;

    // Shown while saving fails; hidden otherwise. The label gets the reason.
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::UiText> label;

    // What the banner says for a failure's reason.
    static std::string TextFor(const std::string& why);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Show(const std::string& why);
    void Hide();

    double _sinceRetry = 0;
    std::string _shown;
    bool _visible = true;  // so that the first Hide takes
};

}  // namespace VelmoraKit::Common
