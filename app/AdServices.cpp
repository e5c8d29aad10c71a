/*
 * Loads the house ad settings, hands a network built from them to the ads manager, and then
 * installs an attribution provider whose log file path is made by joining its file name onto the
 * data folder.
 */
#include "app/AdServices.h"

#include <memory>

#include "engine/resources/Resources.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AttributionSDKProvider.h"
#include "game/ads/EventLogAttribution.h"
#include "game/ads/HouseAdNetwork.h"

namespace app {

void InstallAdServices(const std::filesystem::path& dataFolder) {
    const auto& settings =
        engine::Resources::Load<Ads::HouseAdSettings>(Ads::HouseAdSettings::kAssetName);
    Ads::AdsManager::Install(std::make_unique<Ads::HouseAdNetwork>(settings));
    Ads::AttributionSDKProvider::Install(std::make_unique<Ads::EventLogAttribution>(
        dataFolder / Ads::EventLogAttribution::kFileName));
}

}  // namespace app
