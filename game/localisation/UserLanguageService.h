#pragma once
// The player's language choice in the preference store: "UserSettings_Language" holds a
// device language's name exactly as spelled ("Japanese", "ChineseSimplified" ...). A
// choice takes effect at the next start (LocalizationDatabase.h).

#include <string>
#include <string_view>

#include "engine/device/DeviceLanguage.h"

namespace Scripts::Localization {

class UserLanguageService {
  public:
    static constexpr const char* kLanguageKey = "UserSettings_Language";

    // The stored text, or the device language's name when nothing is stored.
    static std::string LoadLanguageString();
    // LoadLanguageString() read as a language: a name exactly as spelled (case
    // matters), or a decimal number taken as the value itself; anything else is the
    // device's language.
    static engine::DeviceLanguage LoadLanguageEnum();
    // Stores the text and flushes the store at once. A refused write or a failed flush
    // throws engine::PreferenceStoreException to the caller.
    static void SaveLanguage(std::string_view lang);
};

}  // namespace Scripts::Localization
