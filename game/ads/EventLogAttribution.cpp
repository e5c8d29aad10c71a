/*
 * Appends each consented event to a local file as one JSON line. Start stores the configuration
 * that TrackEvent copies into every line, and both that configuration and a granted consent are
 * needed before anything is written. Write failures end in a log warning, not in an exception to
 * the caller.
 */
#include "game/ads/EventLogAttribution.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/ads/AttributionSDKProvider.h"

namespace Ads {

namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

void EventLogAttribution::Start(const AttributionConfig& config, ConsentOutcome consent) {
    config_ = config;
    consent_ = consent;
}

void EventLogAttribution::TrackEvent(const std::string& eventToken) {
    if (!config_ || consent_ != ConsentOutcome::Granted)
        return;
    // The ordered variant keeps the keys in the order they are set here.
    nlohmann::ordered_json line;
    line["event"] = eventToken;
    line["name"] = AttributionTokens::NameOf(eventToken);
    line["appToken"] = config_->appToken;
    line["environment"] = config_->environment;
    line["externalDeviceId"] = config_->externalDeviceId;
    nlohmann::ordered_json partners = nlohmann::ordered_json::object();
    for (const auto& [partner, options] : sharing_.granularOptions)
        partners[partner] = options;
    line["partnerSharing"] = partners;
    line["time"] = UtcNow();

    // Opened anew for each event in append mode, so earlier lines stay and the stream closes on
    // return.
    std::ofstream out(file_, std::ios::app);
    out << line.dump() << '\n';
    // Flushing first makes a failed write show in the stream's state; a failed open shows there
    // too.
    out.flush();
    if (!out) {
        if (!failureSaid_)
            engine::Log::Warning("the game's events cannot be written to " + file_.string() +
                                 "; they are dropped");
        failureSaid_ = true;
        return;
    }
    ++written_;
}

}  // namespace Ads
