/*
 * Reads the ad settings from their asset and checks the values the rest of the game relies on. The
 * two main unit lists are required, the other fields optional. The check reports through the
 * reader it is given, by field name.
 */
#include "game/ads/AdsManagerSettings.h"

#include <cmath>

namespace Ads {

void ReadFields(const engine::AssetReader& reader, AdsManagerSettings& out) {
    reader.Field("interstitialAdUnitIDs", out.interstitialAdUnitIDs);
    reader.Field("rewardedAdUnitIDs", out.rewardedAdUnitIDs);
    reader.OptionalField("bannerAdUnitID", out.bannerAdUnitID);
    reader.OptionalField("interval", out.interval);
    reader.OptionalField("interstitialAdUnitIDsIOS", out.interstitialAdUnitIDsIOS);
    reader.OptionalField("rewardedAdUnitIDsIOS", out.rewardedAdUnitIDsIOS);
    reader.OptionalField("bannerAdUnitIDIOS", out.bannerAdUnitIDIOS);
}

void ValidateAsset(const AdsManagerSettings& settings, const engine::AssetReader& root) {
    auto units = [&root](const std::vector<std::string>& list, const char* field) {
        if (list.empty())
            root.Fail(field, "needs at least one ad unit");
        // Names the exact entry: an empty second rewarded unit is reported as
        // "rewardedAdUnitIDs[1]".
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].empty())
                root.Fail(std::string(field) + "[" + std::to_string(i) + "]",
                          "an ad unit may not be empty");
    };
    units(settings.interstitialAdUnitIDs, "interstitialAdUnitIDs");
    units(settings.rewardedAdUnitIDs, "rewardedAdUnitIDs");
    // NaN compares false with 0, so the sign test alone would let it through. An interval of 0
    // passes.
    if (!std::isfinite(settings.interval) || settings.interval < 0)
        root.Fail("interval", "expected a number of seconds, 0 or more");
}

}  // namespace Ads
