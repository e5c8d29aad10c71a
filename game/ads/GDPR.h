#pragma once
// The boot's consent step, a component of the boot scene. It starts the ad mediation SDK
// through AdsManager::InitAdsAsync; the SDK runs its consent form during that start-up
// where the user's region asks for it (the house network's is a dialog of the game:
// first start only, the answer kept). The step is complete once both the manager and the
// SDK say they are initialised.
//
// ShowDynamic shows the consent form again, for a privacy setting: the new answer goes
// to the attribution SDK as soon as it is given. Main thread only.

#include "engine/core/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "game/ads/AttributionSdk.h"

namespace Ads {

class GDPR final : public engine::Component {
  public:
    // Completes with IsComplete() true; cancelled by the token, leaving it false.
    engine::Task<> InitAsync(engine::CancellationToken token);
    bool IsComplete() const { return _isComplete; }

    // The ad SDK is initialised and places the user in the region whose data-protection
    // law asks for consent. False before the SDK is up.
    static bool IsGDPRTarget();
    // What the user answered on the SDK's consent form.
    static ConsentOutcome Consent();
    // The SDK's consent form is on screen, waiting for the user.
    static bool IsConsentFormShowing();
    // Shows the consent form again; the answer reaches the attribution SDK.
    static void ShowDynamic();

  private:
    bool _isComplete = false;
};

}  // namespace Ads
