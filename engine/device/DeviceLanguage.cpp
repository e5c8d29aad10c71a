/*
 * Maps between DeviceLanguage values, their stored names and POSIX locale names. Names go through
 * a table indexed by the enum's value; locales are lowered, split into a language code and the
 * rest, and looked up by code. LanguageFromEnvironment picks one locale from the environment and
 * hands it to LanguageFromLocale.
 */
#include "engine/device/DeviceLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// The position of a name is its enum value, so the order must match DeviceLanguage exactly: index
// 10 is English. A new value needs its name at the same index, and Unknown must stay last because
// it is the fallback for values out of range.
constexpr std::array<std::string_view, 44> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Hindi",
                                                     "Unknown"};

// Codes are compared with lowered text, so they must be written in lower case. Several codes may
// share a language, as no, nb and nn do; zh is absent because ChineseOf decides it.
struct CodeLanguage {
    std::string_view code;
    DeviceLanguage language;
};

// ISO 639 codes (two-letter, and the old or three-letter ones glibc still knows).
constexpr CodeLanguage kCodes[] = {
    {"af", DeviceLanguage::Afrikaans},     {"ar", DeviceLanguage::Arabic},
    {"eu", DeviceLanguage::Basque},        {"be", DeviceLanguage::Belarusian},
    {"bg", DeviceLanguage::Bulgarian},     {"ca", DeviceLanguage::Catalan},
    {"cs", DeviceLanguage::Czech},         {"da", DeviceLanguage::Danish},
    {"nl", DeviceLanguage::Dutch},         {"en", DeviceLanguage::English},
    {"et", DeviceLanguage::Estonian},      {"fo", DeviceLanguage::Faroese},
    {"fi", DeviceLanguage::Finnish},       {"fr", DeviceLanguage::French},
    {"de", DeviceLanguage::German},        {"el", DeviceLanguage::Greek},
    {"he", DeviceLanguage::Hebrew},        {"iw", DeviceLanguage::Hebrew},
    {"hu", DeviceLanguage::Hungarian},     {"is", DeviceLanguage::Icelandic},
    {"id", DeviceLanguage::Indonesian},    {"in", DeviceLanguage::Indonesian},
    {"it", DeviceLanguage::Italian},       {"ja", DeviceLanguage::Japanese},
    {"ko", DeviceLanguage::Korean},        {"lv", DeviceLanguage::Latvian},
    {"lt", DeviceLanguage::Lithuanian},    {"no", DeviceLanguage::Norwegian},
    {"nb", DeviceLanguage::Norwegian},     {"nn", DeviceLanguage::Norwegian},
    {"pl", DeviceLanguage::Polish},        {"pt", DeviceLanguage::Portuguese},
    {"ro", DeviceLanguage::Romanian},      {"ru", DeviceLanguage::Russian},
    {"sh", DeviceLanguage::SerboCroatian}, {"sr", DeviceLanguage::SerboCroatian},
    {"hr", DeviceLanguage::SerboCroatian}, {"bs", DeviceLanguage::SerboCroatian},
    {"sk", DeviceLanguage::Slovak},        {"sl", DeviceLanguage::Slovenian},
    {"es", DeviceLanguage::Spanish},       {"sv", DeviceLanguage::Swedish},
    {"th", DeviceLanguage::Thai},          {"tr", DeviceLanguage::Turkish},
    {"uk", DeviceLanguage::Ukrainian},     {"vi", DeviceLanguage::Vietnamese},
    {"hi", DeviceLanguage::Hindi},
};

// Takes each character as unsigned char because std::tolower is undefined for negative values
// other than EOF, which a plain char may hold.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Chinese needs the territory or script to tell its two writings apart.
DeviceLanguage ChineseOf(const std::string& rest) {
    // The rest arrives lowered and with its separator, such as "_tw" or "-hans", so these are
    // substring searches. A bare "zh" leaves it empty and gets the plain Chinese value.
    for (std::string_view traditional : {"tw", "hk", "mo", "hant"})
        if (rest.find(traditional) != std::string::npos)
            return DeviceLanguage::ChineseTraditional;
    for (std::string_view simplified : {"cn", "sg", "hans"})
        if (rest.find(simplified) != std::string::npos)
            return DeviceLanguage::ChineseSimplified;
    return DeviceLanguage::Chinese;
}

}  // namespace

std::string_view DeviceLanguageName(DeviceLanguage language) {
    // A negative value turns into a very large index here, so the single upper bound check covers
    // both ends.
    const auto index = static_cast<std::size_t>(language);
    return index < kNames.size() ? kNames[index] : kNames.back();
}

std::optional<DeviceLanguage> ParseDeviceLanguageName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<DeviceLanguage>(i);
    return std::nullopt;
}

DeviceLanguage LanguageFromLocale(std::string_view locale) {
    // Drop the encoding and keep the modifier apart: "sr_RS.UTF-8@latin".
    std::string text = Lower(locale.substr(0, locale.find('.')));
    // Cutting at the dot also cuts a modifier that follows the encoding, so it is put back:
    // "sr_RS.UTF-8@latin" becomes "sr_rs@latin". In "sr@latin" there is no dot and the modifier is
    // still there, so it is not added twice.
    if (auto at = locale.find('@');
        at != std::string_view::npos && text.find('@') == std::string::npos)
        text += Lower(locale.substr(at));
    // The code ends at the first separator: "sr_rs@latin" splits into "sr" and "_rs@latin".
    const std::size_t end = text.find_first_of("_-@");
    const std::string code = text.substr(0, end);
    // Without a separator the rest must be set empty explicitly, because substr throws when its
    // start is npos.
    const std::string rest = end == std::string::npos ? "" : text.substr(end);
    // "C.UTF-8" has already been cut to "c" by now, so it ends here too.
    if (code.empty() || code == "c" || code == "posix")
        return DeviceLanguage::Unknown;
    if (code == "zh")
        return ChineseOf(rest);
    // The territory plays no part outside Chinese: "pt_BR" and "pt_PT" both give Portuguese.
    for (const CodeLanguage& entry : kCodes)
        if (entry.code == code)
            return entry.language;
    return DeviceLanguage::Unknown;
}

DeviceLanguage LanguageFromEnvironment() {
    // The first variable with a usable locale decides. If its language is not in the table the
    // result is Unknown, and later variables are not tried.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string_view locale(value);
        // LANGUAGE may hold a list split by colons: "de:fr" gives "de", while ":fr" gives an empty
        // entry, which the next check passes over.
        if (std::string_view(variable) == "LANGUAGE")
            locale = locale.substr(0, locale.find(':'));
        // The prefix test also passes over forms with an encoding. With LC_ALL as "C.UTF-8" and
        // LANG as "ja_JP.UTF-8", and the other two unset, the result is Japanese.
        if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
            continue;
        return LanguageFromLocale(locale);
    }
    return DeviceLanguage::Unknown;
}

}  // namespace engine
