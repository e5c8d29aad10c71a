#pragma once
// The device's number format, as far as the game shows numbers: the character that
// separates a number's whole part from its decimals ('.' in English, ',' in German).
//
// On the desktop it comes from the locale environment (LC_ALL, then LC_NUMERIC, then
// LANG): the C library's own answer for that locale when the locale is installed, else
// the usual separator of the locale's language; '.' for "C", "POSIX" or nothing set.

#include <string>
#include <string_view>

namespace engine {

// The decimal separator of a locale name such as "de_DE.UTF-8", "fr_CA" or "C".
char DecimalSeparatorOfLocale(std::string_view locale);
// The decimal separator of the locale the environment names.
char DecimalSeparatorFromEnvironment();

// `value` with `decimals` digits after the separator (rounded), e.g. 59.94 or 59,94.
// Non-finite values read "inf", "-inf" or "nan".
std::string FormatDecimal(double value, int decimals, char separator);

}  // namespace engine
