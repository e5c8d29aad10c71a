/*
 * Links the boot and the attribution SDK to the consent state held by the mediation SDK: each
 * static query reads it afresh through AdsManager, and only the completed flag lives in the
 * component.
 */
#include "game/ads/GDPR.h"

#include "engine/tasks/Coroutines.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AttributionSDKProvider.h"

namespace Ads {

engine::Task<> GDPR::InitAsync(engine::CancellationToken token) {
    AdsManager& ads = AdsManager::Instance();
    co_await ads.InitAdsAsync(token);
    co_await engine::WaitUntil([&ads] { return ads.IsInitialize() && ads.Sdk().IsInitialized(); },
                               token);
    _isComplete = true;
}

bool GDPR::IsGDPRTarget() {
    const AdMediationSdk& sdk = AdsManager::Instance().Sdk();
    return sdk.IsInitialized() &&
           sdk.GetSdkConfiguration().consentGeography == ConsentGeography::Gdpr;
}

ConsentOutcome GDPR::Consent() {
    const AdMediationSdk& sdk = AdsManager::Instance().Sdk();
    // HasUserConsent alone can't tell a refusal from no answer yet: the house network returns
    // false for both.
    if (!sdk.IsUserConsentSet())
        return ConsentOutcome::NotGiven;
    return sdk.HasUserConsent() ? ConsentOutcome::Granted : ConsentOutcome::Declined;
}

bool GDPR::IsConsentFormShowing() {
    return AdsManager::Instance().Sdk().IsConsentFlowShowing();
}

void GDPR::ShowDynamic() {
    // Consent() runs inside the callback, so it reads the new answer.
    AdsManager::Instance().Sdk().ShowConsentFlowForExistingUser(
        [] { AttributionSDKProvider::UpdateConsent(Consent()); });
}

}  // namespace Ads
