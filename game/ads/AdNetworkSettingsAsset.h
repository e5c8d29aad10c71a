#pragma once
// The identifiers of one more ad network, held for the mediation SDK's own configuration
// (settings/AdNetworkSettingsAsset.json). The game's code reads none of them.

#include <optional>
#include <string>

#include "engine/resources/AssetReader.h"

namespace Ads {

struct PlatformSettings {
    std::string AppId;
    std::string BannerSlotId;
    std::string MRecSlotId;
    std::string InterstitialSlotId;
    std::string RewardedSlotId;
};

struct AdNetworkSettingsAsset {
    static constexpr const char* kAssetName = "AdNetworkSettingsAsset";
    std::optional<PlatformSettings> Android;

    // The Android record's values, or nothing without one.
    std::optional<std::string> AppId() const { return Field(&PlatformSettings::AppId); }
    std::optional<std::string> BannerSlotId() const {
        return Field(&PlatformSettings::BannerSlotId);
    }
    std::optional<std::string> MRecSlotId() const { return Field(&PlatformSettings::MRecSlotId); }
    std::optional<std::string> InterstitialSlotId() const {
        return Field(&PlatformSettings::InterstitialSlotId);
    }
    std::optional<std::string> RewardedSlotId() const {
        return Field(&PlatformSettings::RewardedSlotId);
    }
    const std::optional<PlatformSettings>& Settings() const { return Android; }

  private:
    std::optional<std::string> Field(std::string PlatformSettings::*field) const {
        if (!Android)
            return std::nullopt;
        return (*Android).*field;
    }
};

void ReadFields(const engine::AssetReader& reader, PlatformSettings& out);
void ReadFields(const engine::AssetReader& reader, AdNetworkSettingsAsset& out);

}  // namespace Ads
