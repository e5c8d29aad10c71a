#pragma once
// The boot scene's component: runs the boot sequence once per launch when the boot
// scene starts, then asks SceneChanger for the game scene. The steps, in order:
//   "Consent": the consent step (GDPR::InitAsync, which starts the ad SDK; then every
//   ad unit is loaded, the banner showing once it is) -> the platform's activity exists -> the
//   first-launch marker "FirstFlag" -> the splash clock starts -> "Analytics": the attribution
//   start (AttributionSDKProvider::Init) -> "Scene" -> at least 1 second of game time since the
//   splash clock started -> SceneChanger "BlockScene", cover 0, 0.5 s delay.
// The boot waits on a token of its own object that survives scene loads, so unloading
// the boot scene does not cut it short.
//
// The game never waits on an ad SDK: a consent step that has not ended after
// kSilentSdkSeconds of real time in which no consent form was on screen is left to go on
// by itself, and a failure of either step is logged and passed. The player's own time
// on the consent form is not counted.

#include "engine/core/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UiText.h"
#include "game/ads/GDPR.h"

namespace Main::Scripts::System {

inline constexpr const char* kBlockSceneName = "BlockScene";

class Startup final : public engine::Component {
  public:
    static constexpr const char* kFirstFlagKey = "FirstFlag";
    static constexpr const char* kConsentLabel = "Consent";
    static constexpr const char* kAttributionLabel = "Analytics";
    static constexpr const char* kSceneLabel = "Scene";
    static constexpr double kSplashSeconds = 1.0;
    static constexpr double kActivityPollSeconds = 0.1;
    static constexpr double kSilentSdkSeconds = 5.0;

    // Shows the boot step; may be left empty.
    engine::Ref<engine::UiText> initMessage;
    // The consent step; without one the boot goes straight on.
    engine::Ref<Ads::GDPR> gdpr;

  protected:
    void Start() override;

  private:
    static engine::Task<> BootAsync(engine::Ref<engine::UiText> initMessage,
                                    engine::Ref<Ads::GDPR> gdpr, engine::CancellationToken token);
    static engine::Task<> ConsentAsync(engine::Ref<Ads::GDPR> gdpr,
                                       engine::CancellationToken token);
};

}  // namespace Main::Scripts::System
