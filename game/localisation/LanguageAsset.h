#pragma once
// Which language the number texts use (BigIntegerUtility): the settings asset
// "LanguageAsset". It answers English whatever the device or the stored choice, so a
// count reads 1.5K in every language.

#include "engine/device/DeviceLanguage.h"

namespace engine {
class AssetReader;
}

namespace Scripts::Localization {

class LanguageAsset {
  public:
    static constexpr const char* kAssetName = "LanguageAsset";

    // The asset, read on first use; a missing or broken file is logged once and the
    // defaults stand in.
    static const LanguageAsset& Instance();

    engine::DeviceLanguage CurrentSelectLanguage() const { return engine::DeviceLanguage::English; }
};

void ReadFields(const engine::AssetReader& reader, LanguageAsset& out);

}  // namespace Scripts::Localization
