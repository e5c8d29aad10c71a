#pragma once
// The device languages the platform can report, with the values and spellings the
// game stores ("UserSettings_Language" holds a value's name exactly as spelled here).

#include <optional>
#include <string_view>

namespace engine {

enum class DeviceLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    Unknown = 43,
};

// "Japanese", "ChineseSimplified", ...; "Unknown" for a value outside the list.
std::string_view DeviceLanguageName(DeviceLanguage language);
// The exact, case-sensitive name; nothing for any other text.
std::optional<DeviceLanguage> ParseDeviceLanguageName(std::string_view name);

// The language of a POSIX locale name such as "ja_JP.UTF-8", "pt_BR", "zh_TW",
// "sr@latin" or "de"; Unknown when it names none we know (or is "C" / "POSIX").
DeviceLanguage LanguageFromLocale(std::string_view locale);

// The locale the user asked for, in the order gettext reads them: the first entry of
// LANGUAGE, then LC_ALL, LC_MESSAGES, LANG; unset, empty, "C" and "POSIX" are passed by.
DeviceLanguage LanguageFromEnvironment();

}  // namespace engine
