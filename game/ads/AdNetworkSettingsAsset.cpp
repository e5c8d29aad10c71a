/*
 * Fills the settings records from an asset reader, field by field; when the asset holds no Android
 * member, `out.Android` is left as it was, so its accessors can answer with nothing.
 */
#include "game/ads/AdNetworkSettingsAsset.h"

namespace Ads {

void ReadFields(const engine::AssetReader& reader, PlatformSettings& out) {
    reader.OptionalField("AppId", out.AppId);
    reader.OptionalField("BannerSlotId", out.BannerSlotId);
    reader.OptionalField("MRecSlotId", out.MRecSlotId);
    reader.OptionalField("InterstitialSlotId", out.InterstitialSlotId);
    reader.OptionalField("RewardedSlotId", out.RewardedSlotId);
}

void ReadFields(const engine::AssetReader& reader, AdNetworkSettingsAsset& out) {
    if (reader.Has("Android")) {
        PlatformSettings android;
        reader.Member("Android").Read(android);
        out.Android = android;
    }
}

}  // namespace Ads
