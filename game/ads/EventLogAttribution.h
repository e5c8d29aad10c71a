#pragma once
// The runners' attribution SDK: it keeps the game's events on this computer, one JSON
// object per line appended to a file (events.jsonl in the data folder), and sends
// nothing anywhere. It writes only while the user's consent is granted: before Start,
// after a declined or missing answer, nothing is written, and the file is not even made.
// A line holds the event's token and name, the app token, the environment, the external
// device id, the partner data-sharing options sent before the start and the time (UTC).
//
// A file that cannot be opened or written is said once in the log; the game goes on.
// Main thread only.

#include <filesystem>
#include <optional>
#include <string>

#include "game/ads/AttributionSdk.h"

namespace Ads {

class EventLogAttribution final : public AttributionSdk {
  public:
    static constexpr const char* kFileName = "events.jsonl";

    explicit EventLogAttribution(std::filesystem::path file) : file_(std::move(file)) {}

    void TrackThirdPartySharing(const PartnerSharing& sharing) override { sharing_ = sharing; }
    void Start(const AttributionConfig& config, ConsentOutcome consent) override;
    void TrackEvent(const std::string& eventToken) override;
    void SetConsent(ConsentOutcome consent) override { consent_ = consent; }

    const std::filesystem::path& File() const { return file_; }
    int Written() const { return written_; }

  private:
    std::filesystem::path file_;
    std::optional<AttributionConfig> config_;
    PartnerSharing sharing_;
    ConsentOutcome consent_ = ConsentOutcome::NotGiven;
    int written_ = 0;
    bool failureSaid_ = false;
};

}  // namespace Ads
