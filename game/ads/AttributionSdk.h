#pragma once
// The seam between the game and an attribution analytics SDK: partner data-sharing
// options sent before start-up, the start with its configuration and the user's consent,
// events by token, and a later change of the user's consent. What the SDK does with them
// is its own; AttributionSDKProvider is the only caller.
//
// Implementations: EventLogAttribution (the runners' stand-in: one JSON line per event in
// events.jsonl of the data folder, and nothing without the user's consent) and
// RecordingAttribution (what was sent, in memory: tests, and the process's default).
// Main thread only.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Ads {

// What the user answered on the consent form: nothing (never asked, or not yet), yes, no.
enum class ConsentOutcome { NotGiven, Granted, Declined };

const char* ToString(ConsentOutcome consent);

struct AttributionConfig {
    std::string appToken;
    std::string environment;  // "production" or "sandbox"
    std::string logLevel;
    std::string externalDeviceId;
    bool sendInBackground = false;
};

// Data-sharing options per partner ("google_dma" -> {"eea": "1", ...}); no overall
// on/off value when `enabled` is absent.
struct PartnerSharing {
    std::optional<bool> enabled;
    std::map<std::string, std::map<std::string, std::string>> granularOptions;
    bool operator==(const PartnerSharing&) const = default;
};

// The SDK's presence in the scene: the provider puts one on an object of its own that
// survives scene loads. It does nothing by itself.
class AttributionSdkComponent final : public engine::Component {};

class AttributionSdk {
  public:
    virtual ~AttributionSdk() = default;
    // Before Start: how the user's data may be shared with partners.
    virtual void TrackThirdPartySharing(const PartnerSharing& sharing) = 0;
    virtual void Start(const AttributionConfig& config, ConsentOutcome consent) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    // The user answered the consent form again.
    virtual void SetConsent(ConsentOutcome consent) = 0;
};

// Keeps everything it is told, in order, for whoever asks.
class RecordingAttribution final : public AttributionSdk {
  public:
    void TrackThirdPartySharing(const PartnerSharing& sent) override {
        calls.push_back("sharing");
        sharing = sent;
    }
    void Start(const AttributionConfig& started, ConsentOutcome answer) override {
        calls.push_back(std::string("start ") + ToString(answer));
        config = started;
        consent = answer;
    }
    void TrackEvent(const std::string& eventToken) override {
        calls.push_back("event " + eventToken);
        events.push_back(eventToken);
    }
    void SetConsent(ConsentOutcome answer) override {
        calls.push_back(std::string("consent ") + ToString(answer));
        consent = answer;
    }

    std::vector<std::string> calls;
    std::vector<std::string> events;
    std::optional<PartnerSharing> sharing;
    std::optional<AttributionConfig> config;
    ConsentOutcome consent = ConsentOutcome::NotGiven;
};

}  // namespace Ads
