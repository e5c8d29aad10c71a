/*
 * Supplies the settings object that number texts ask for their language: the first Instance() call
 * loads it, or takes a default-built one, and later calls return the same reference without
 * another attempt.
 */
#include "game/localisation/LanguageAsset.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace Scripts::Localization {

// Reads nothing, since LanguageAsset has no data members to fill.
void ReadFields(const engine::AssetReader&, LanguageAsset&) {}

const LanguageAsset& LanguageAsset::Instance() {
    static const LanguageAsset& asset = []() -> const LanguageAsset& {
        try {
            return engine::Resources::Load<LanguageAsset>(kAssetName);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("The language asset could not be read; numbers use "
                                           "English units: ") +
                               error.what());
            static const LanguageAsset fallback;
            return fallback;
        }
    }();
    return asset;
}

}  // namespace Scripts::Localization
