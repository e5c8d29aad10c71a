/*
 * Drives the installed attribution SDK from one shared state, which holds the SDK, its scene
 * object and the initialised flag. Init sends the sharing options, starts the SDK with the consent
 * outcome and raises the flag a frame later; until then LogEvent drops what it gets. Ad events
 * take a longer path: they raise a stored counter, and a milestone count passes its token on to
 * LogEvent. Installing another SDK replaces the whole state, so nothing carries over but the
 * stored counters.
 */
#include "game/ads/AttributionSDKProvider.h"

#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Coroutines.h"
#include "game/ads/GDPR.h"
#include "game/kit/SaturatingMath.h"

namespace Ads {

namespace {

// Kept together so that Install can swap the SDK, the flag and the scene object in one assignment.
struct ProviderState {
    std::unique_ptr<AttributionSdk> sdk = std::make_unique<RecordingAttribution>();
    bool isInitialized = false;
    engine::Ref<AttributionSdkComponent> sdkObject;
};

// Returns the pointer itself by reference, so that Install can replace it. The pointer is
// allocated once and not deleted, which keeps it usable while other statics are destroyed at exit.
std::shared_ptr<ProviderState>& State() {
    static auto* state = new std::shared_ptr<ProviderState>(std::make_shared<ProviderState>());
    return *state;
}

// Holds the state it started on: an SDK installed meanwhile starts afresh, untouched.
engine::Task<> InitAsync(std::shared_ptr<ProviderState> state, engine::CancellationToken token) {
    if (state->isInitialized)
        co_return;
    // Comes before the first call to the SDK, so a token cancelled by now leaves the SDK untouched
    // and no scene object made.
    token.ThrowIfCancellationRequested();
    AttributionConfig config;
    config.appToken = AttributionParams::Instance().AppToken();
    config.environment = "production";
    config.logLevel = "warn";
    config.externalDeviceId = engine::Device::UniqueIdentifier();
    config.sendInBackground = true;
    // Must precede Start, as the SDK interface requires the sharing options first.
    state->sdk->TrackThirdPartySharing(AttributionSDKProvider::SharingFor(GDPR::IsGDPRTarget()));

    engine::GameObject& object = engine::GameObject::Create(AttributionSDKProvider::kObjectName);
    object.SurviveSceneLoad();
    state->sdkObject = &object.AddComponent<AttributionSdkComponent>();
    state->sdk->Start(config, GDPR::Consent());

    // A cancellation during this wait skips the line below, so the service stays uninitialised and
    // goes on dropping events.
    co_await engine::NextFrame(token);
    state->isInitialized = true;
}

}  // namespace

const char* ToString(ConsentOutcome consent) {
    switch (consent) {
        case ConsentOutcome::Granted:
            return "granted";
        case ConsentOutcome::Declined:
            return "declined";
        case ConsentOutcome::NotGiven:
            break;
    }
    return "not given";
}

const AttributionParams& AttributionParams::Instance() {
    return engine::Resources::Load<AttributionParams>(kAssetName);
}

void ReadFields(const engine::AssetReader& reader, AttributionParams& out) {
    reader.Field("tokenIOS", out.tokenIOS);
    reader.Field("tokenAndroid", out.tokenAndroid);
}

// Milestone tokens of 12 and 13 characters; the level events' tokens are the game's own.
const std::vector<std::string> AttributionTokens::TokenInterstitials = {"intrstl10ad1"};
const std::vector<std::string> AttributionTokens::TokenRewards = {"rewarded10ad1"};
const std::string AttributionTokens::TokenLevelStart = "lvlstart";
const std::string AttributionTokens::TokenLevelComplete = "lvlclear";

// Turns a list position back into its milestone: index 0 gives (0 + 1) * 10, so "intrstl10ad1"
// becomes "interstitials_10". An unknown token comes back unchanged, so the result is empty only
// for an empty token.
std::string AttributionTokens::NameOf(const std::string& token) {
    if (token == TokenLevelStart)
        return "level_start";
    if (token == TokenLevelComplete)
        return "level_complete";
    for (std::size_t i = 0; i < TokenInterstitials.size(); ++i)
        if (token == TokenInterstitials[i])
            return "interstitials_" + std::to_string((i + 1) * 10);
    for (std::size_t i = 0; i < TokenRewards.size(); ++i)
        if (token == TokenRewards[i])
            return "rewards_" + std::to_string((i + 1) * 10);
    return token;
}

engine::Task<> AttributionSDKProvider::Init(engine::CancellationToken token) {
    return InitAsync(State(), std::move(token));
}

bool AttributionSDKProvider::IsInitialized() {
    return State()->isInitialized;
}

AttributionSdkComponent* AttributionSDKProvider::SdkObject() {
    return State()->sdkObject.Get();
}

const std::string& AttributionSDKProvider::AppToken() {
    return AttributionParams::Instance().AppToken();
}

void AttributionSDKProvider::LogEvent(const std::string& eventToken) {
    if (State()->isInitialized)
        State()->sdk->TrackEvent(eventToken);
}

void AttributionSDKProvider::MiscEvent(const std::string& token) {
    LogEvent(token);
}

void AttributionSDKProvider::InterstitialEvent(const AdInfo& /*ad*/) {
    TryPushCampaignEvent(kInterstitialEventKey, AttributionTokens::TokenInterstitials);
}

void AttributionSDKProvider::RewardEvent(const AdInfo& /*ad*/) {
    TryPushCampaignEvent(kRewardEventKey, AttributionTokens::TokenRewards);
}

void AttributionSDKProvider::TrackAdRevenue(const AdInfo& /*ad*/) {}

// The count goes up even before Init has completed, but a milestone reached then is lost: LogEvent
// drops it, and the next call already counts past it.
void AttributionSDKProvider::TryPushCampaignEvent(const std::string& key,
                                                  const std::vector<std::string>& tokens) {
    std::int32_t stored = engine::PlayerPrefs::GetInt(key, 0);
    if (stored < 0) {
        engine::Log::Warning("\"" + key + "\" holds " + std::to_string(stored) +
                             ", a damaged count; counting on from 0");
        stored = 0;
    }
    // Adding in 64 bits keeps the sum from overflowing when the stored count is the largest 32-bit
    // value; the clamp then brings it back into int range.
    const int n = Scripts::BlockSystem::ClampToInt(std::int64_t{stored} + 1);
    try {
        engine::PlayerPrefs::SetInt(key, n);
    } catch (const std::exception& e) {
        // The milestone still counts for this run; the store says why it refused.
        engine::Log::Warning("\"" + key + "\" was not stored: " + e.what());
    }
    // With a one-token list, 10 gives 10 / 10 = 1 and sends tokens[0], 15 fails the remainder
    // test, and 20 gives 2, past the list's end, so nothing is sent.
    if (n >= kMilestoneStep && n % kMilestoneStep == 0 &&
        static_cast<std::size_t>(n / kMilestoneStep) <= tokens.size())
        MiscEvent(tokens[static_cast<std::size_t>(n / kMilestoneStep) - 1]);
}

// Reaches the SDK whether or not Init has completed, unlike events.
void AttributionSDKProvider::UpdateConsent(ConsentOutcome consent) {
    State()->sdk->SetConsent(consent);
}

// Inside the region the partner gets eea "1" and both ad options "0". Outside it gets eea "0"
// alone: the other two keys are left out, not set to "1".
PartnerSharing AttributionSDKProvider::SharingFor(bool isGdprTarget) {
    PartnerSharing sharing;
    auto& options = sharing.granularOptions[kPartner];
    options["eea"] = isGdprTarget ? "1" : "0";
    if (isGdprTarget) {
        options["ad_personalization"] = "0";
        options["ad_user_data"] = "0";
    }
    return sharing;
}

// A null argument keeps the fresh state's RecordingAttribution, so there is always an SDK to call.
// An Init still running holds the old state and finishes on that one. The returned reference
// should not be kept across a later Install, which lets go of this state.
AttributionSdk& AttributionSDKProvider::Install(std::unique_ptr<AttributionSdk> sdk) {
    auto fresh = std::make_shared<ProviderState>();
    if (sdk)
        fresh->sdk = std::move(sdk);
    State() = fresh;
    return *fresh->sdk;
}

AttributionSdk& AttributionSDKProvider::Sdk() {
    return *State()->sdk;
}

}  // namespace Ads
