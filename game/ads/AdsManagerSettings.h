#pragma once
// The "AdsManager" settings asset (settings/AdsManager.json): the ad units the game asks
// for and the pacing of interstitials. Both show operations pick a unit by number modulo
// the list's length, so neither list may be empty; a file that breaks that is refused
// naming the field. The fields with the suffix IOS are kept for the other platform's
// build and read by nothing here.

#include <string>
#include <vector>

#include "engine/resources/AssetReader.h"

namespace Ads {

struct AdsManagerSettings {
    std::vector<std::string> interstitialAdUnitIDs;
    std::vector<std::string> rewardedAdUnitIDs;
    std::string bannerAdUnitID;  // may be empty: no banner
    // Seconds of real time from the end of one full-screen ad to the next interstitial.
    float interval = 15;

    std::vector<std::string> interstitialAdUnitIDsIOS;
    std::vector<std::string> rewardedAdUnitIDsIOS;
    std::string bannerAdUnitIDIOS;
};

void ReadFields(const engine::AssetReader& reader, AdsManagerSettings& out);
void ValidateAsset(const AdsManagerSettings& settings, const engine::AssetReader& root);

}  // namespace Ads
