/*
 * Picks a decimal separator from a locale name and puts it into numbers printed with snprintf. The
 * environment lookup passes the first non-empty variable to the locale lookup, which settles plain
 * C names itself, then asks the C++ library, and falls back on the language table when the library
 * cannot build that locale. FormatDecimal takes the separator as an argument and reads no
 * environment.
 */
#include "engine/device/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace engine {

namespace {

// Languages that write a decimal comma (ISO 639-1), for locales the system lacks.
constexpr std::string_view kCommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi",
};

bool IsPlainLocale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

char FromLanguage(std::string_view locale) {
    // Cuts the name at the first of these marks: "de_DE.UTF-8" gives "de", which is in the table,
    // so ','; "en_US" gives "en", so '.'. A name without a mark is kept whole.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    const bool comma = std::find(std::begin(kCommaLanguages), std::end(kCommaLanguages),
                                 language) != std::end(kCommaLanguages);
    return comma ? ',' : '.';
}

}  // namespace

char DecimalSeparatorOfLocale(std::string_view locale) {
    if (IsPlainLocale(locale))
        return '.';
    try {
        const std::locale named{std::string(locale)};
        return std::use_facet<std::numpunct<char>>(named).decimal_point();
    } catch (const std::runtime_error&) {
        // Not installed here: the language's custom stands in for it.
        return FromLanguage(locale);
    }
}

char DecimalSeparatorFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so an empty LC_ALL lets LC_NUMERIC
        // decide.
        if (value && *value)
            return DecimalSeparatorOfLocale(value);
    }
    return '.';
}

std::string FormatDecimal(double value, int decimals, char separator) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 17), value);
    std::string out(text);
    // snprintf follows the C locale, which the program never changes: the point is ours
    // to replace.
    if (const auto point = out.find('.'); point != std::string::npos)
        out[point] = separator;
    return out;
}

}  // namespace engine
