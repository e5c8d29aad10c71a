/*
 * Finds the player's language from the stored preference, or from the device when none is stored,
 * and saves a new choice. LoadLanguageEnum interprets the text from LoadLanguageString as a name,
 * then as a number, and otherwise asks the device.
 */
#include "game/localisation/UserLanguageService.h"

#include <charconv>
#include <optional>

#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Scripts::Localization {

namespace {

// A decimal integer (a leading sign allowed) that fits the enumeration's 32 bits.
std::optional<int> ParseDecimal(std::string_view text) {
    // std::from_chars accepts a minus but no plus, so the plus is removed here; "+-5" is refused,
    // as it would otherwise pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" is no number.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::string UserLanguageService::LoadLanguageString() {
    if (engine::PlayerPrefs::HasKey(kLanguageKey))
        return engine::PlayerPrefs::GetString(kLanguageKey);
    return std::string(engine::DeviceLanguageName(engine::Device::Language()));
}

engine::DeviceLanguage UserLanguageService::LoadLanguageEnum() {
    const std::string stored = LoadLanguageString();
    if (const auto named = engine::ParseDeviceLanguageName(stored))
        return *named;
    // The number is not checked against the named languages; ColumnFor and FontFieldFor answer an
    // unknown one with English.
    if (const auto number = ParseDecimal(stored))
        return static_cast<engine::DeviceLanguage>(*number);
    return engine::Device::Language();
}

void UserLanguageService::SaveLanguage(std::string_view lang) {
    engine::PlayerPrefs::SetString(kLanguageKey, lang);
    engine::PlayerPrefs::Save();
}

}  // namespace Scripts::Localization
