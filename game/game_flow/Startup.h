#pragma once
// The boot scene's component: runs the boot sequence once per launch when the boot
// scene starts, then asks SceneChanger for the game scene. The steps, in order:
//   consent (not yet: see Startup.cpp) -> the platform's activity exists -> the
//   first-launch marker "FirstFlag" -> the splash clock starts -> attribution (not yet)
//   -> "Scene" -> at least 1 second of game time since the splash clock started ->
//   SceneChanger "BlockScene", cover 0, 0.5 s delay.
// The boot waits on a token of its own object that survives scene loads, so unloading
// the boot scene does not cut it short. It always reaches the game scene: a store that
// cannot save the marker leaves it in memory (see SaveNotice.h for what the player hears).

#include "engine/core/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UiText.h"

namespace Main::Scripts::System {

inline constexpr const char* kBlockSceneName = "BlockScene";

class Startup final : public engine::Component {
  public:
    static constexpr const char* kFirstFlagKey = "FirstFlag";
    static constexpr const char* kAttributionLabel = "Analytics";
    static constexpr const char* kSceneLabel = "Scene";
    static constexpr double kSplashSeconds = 1.0;
    static constexpr double kActivityPollSeconds = 0.1;

    // Shows the boot step; may be left empty.
    engine::Ref<engine::UiText> initMessage;

  protected:
    void Start() override;

  private:
    static engine::Task<> BootAsync(engine::Ref<engine::UiText> initMessage,
                                    engine::CancellationToken token);
};

}  // namespace Main::Scripts::System
