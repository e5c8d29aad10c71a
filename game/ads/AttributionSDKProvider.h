#pragma once
// Attribution analytics: started once at boot, after the consent step, with the user's
// consent outcome and the partner data-sharing options for the user's region; then it
// counts milestones (the 10th, 20th … interstitial shown and reward paid since the
// installation, kept in "InterstitialEventKey" and "RewardEventKey") and the game's
// level events.
//
// A static service over the attribution SDK a runner installed (AttributionSdk.h; a
// recording one until then). Installing an SDK starts the service afresh, not
// initialised. Events sent before Init has completed are dropped without a word. Main
// thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/resources/AssetReader.h"
#include "engine/tasks/Task.h"
#include "game/ads/AdMediationSdk.h"
#include "game/ads/AttributionSdk.h"

namespace Ads {

// The attribution app token per platform (settings/AttributionParams.json).
struct AttributionParams {
    static constexpr const char* kAssetName = "AttributionParams";
    std::string tokenIOS;
    std::string tokenAndroid;

    // The token this build sends.
    const std::string& AppToken() const { return tokenAndroid; }
    static const AttributionParams& Instance();
};
void ReadFields(const engine::AssetReader& reader, AttributionParams& out);

// The event tokens of the build.
struct AttributionTokens {
    // Milestones: token k (from 1) goes with the 10k-th interstitial or paid reward.
    static const std::vector<std::string> TokenInterstitials;
    static const std::vector<std::string> TokenRewards;
    // The game's own events.
    static const std::string TokenLevelStart;
    static const std::string TokenLevelComplete;
    // A readable name for a token of this build ("level_start"), or the token itself.
    static std::string NameOf(const std::string& token);
};

class AttributionSDKProvider {
  public:
    static constexpr const char* kInterstitialEventKey = "InterstitialEventKey";
    static constexpr const char* kRewardEventKey = "RewardEventKey";
    static constexpr int kMilestoneStep = 10;
    static constexpr const char* kPartner = "google_dma";
    static constexpr const char* kObjectName = "AttributionSDK";

    // Once; at once when already initialised. Cancelled by the token, leaving it
    // uninitialised.
    static engine::Task<> Init(engine::CancellationToken token);
    static bool IsInitialized();
    static AttributionSdkComponent* SdkObject();
    static const std::string& AppToken();

    // One event with the token, once initialised; otherwise nothing.
    static void LogEvent(const std::string& eventToken);
    static void MiscEvent(const std::string& token);
    static void InterstitialEvent(const AdInfo& ad);
    static void RewardEvent(const AdInfo& ad);
    static void TrackAdRevenue(const AdInfo& ad);
    // Counts one more under `key` (stored, not flushed) and sends token n/10 of `tokens`
    // when the count n is a multiple of 10 within the list.
    static void TryPushCampaignEvent(const std::string& key,
                                     const std::vector<std::string>& tokens);

    // The consent form was answered again (reopened by the player).
    static void UpdateConsent(ConsentOutcome consent);
    // The partner data-sharing record for a user inside or outside the consent region.
    static PartnerSharing SharingFor(bool isGdprTarget);

    // The SDK behind the service; installing one starts the service afresh.
    static AttributionSdk& Install(std::unique_ptr<AttributionSdk> sdk);
    static AttributionSdk& Sdk();
};

}  // namespace Ads
