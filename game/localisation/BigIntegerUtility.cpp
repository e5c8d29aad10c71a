/*
 * Turns whole numbers into short display text and shifts big integers by counts of any size.
 * Format takes its language from LanguageAsset unless the caller passes one, groups the digits of
 * values below 1000, and divides larger ones by 1000 until the units run out or the quotient is
 * below 1000. The BigInteger and 64-bit versions give the same text for the same number. ShiftLeft
 * and ShiftRight refuse a negative count, then share one loop that splits the count into steps.
 */
#include "game/localisation/BigIntegerUtility.h"

#include <cstdint>
#include <limits>

#include "game/localisation/LanguageAsset.h"

namespace Scripts::Localization {

namespace {

using engine::BigInteger;
using engine::DeviceLanguage;

struct UnitTable {
    DeviceLanguage language;
    BigIntegerUtility::Units units;
};

constexpr UnitTable kUnitTables[] = {
    {DeviceLanguage::Japanese, {"", "万", "億", "兆", "京"}},
    {DeviceLanguage::ChineseSimplified, {"", "万", "亿", "万亿", "亿亿"}},
    {DeviceLanguage::Korean, {"", "만", "억", "조", "경"}},
    {DeviceLanguage::English, {"", "K", "M", "B", "T"}},
    {DeviceLanguage::French, {"", "K", "M", "Md", "Bn"}},
    {DeviceLanguage::Spanish, {"", "K", "M", "MM", "B"}},
    {DeviceLanguage::Portuguese, {"", "K", "M", "Bi", "Tri"}},
    {DeviceLanguage::Italian, {"", "K", "M", "Mrd", "Bln"}},
    {DeviceLanguage::German, {"", "K", "Mio", "Mrd", "Bio"}},
    {DeviceLanguage::Russian, {"", "K", "млн", "млрд", "трлн"}},
};

// Digits with a comma between groups of three and a leading minus: -12,345.
std::string Grouped(const std::string& digits) {
    const std::size_t first = digits.front() == '-' ? 1 : 0;
    std::string out = digits.substr(0, first);
    const std::size_t count = digits.size() - first;
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes in wherever a multiple of three digits is left: for -12345, count is 5 and
        // the comma comes at i = 2, giving -12,345.
        if (i > 0 && (count - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[first + i]);
    }
    return out;
}

std::string Grouped(const BigInteger& value) {
    return Grouped(value.ToString());
}

BigInteger PowerOfTen(int exponent) {
    BigInteger p = 1;
    for (int i = 0; i < exponent; ++i)
        p = p * 10;
    return p;
}

constexpr std::uint32_t kMaxStep =
    static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

// Applies step in pieces of at most kMaxStep bits, since step takes a 32-bit count. A shift of
// 5,000,000,000 runs as 2147483647 twice and then 705032706.
template <class StepFn>
BigInteger Shift(BigInteger value, BigInteger shift, StepFn step) {
    while (shift > 0) {
        const std::int64_t left = shift.ClampToInt64();
        const std::uint32_t bits = left > kMaxStep ? kMaxStep : static_cast<std::uint32_t>(left);
        value = step(value, bits);
        shift = shift - BigInteger(static_cast<std::int64_t>(bits));
        // 0 stays 0 and -1 stays -1 however far they move right (and 0 left): a count of
        // any size ends here instead of stepping through it.
        if ((value == 0 || value == -1) && step(value, 1) == value)
            break;
    }
    return value;
}

}  // namespace

// The base class is built first, so it copies both strings before they are moved into the members.
// With an empty message, what() carries the general sentence while message_ stays empty.
ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, std::string message)
    : std::out_of_range((message.empty() ? std::string("Specified argument was out of the "
                                                       "range of valid values.")
                                         : message) +
                        " (Parameter '" + paramName + "')"),
      paramName_(std::move(paramName)),
      message_(std::move(message)) {}

const BigIntegerUtility::Units& BigIntegerUtility::UnitsOf(DeviceLanguage language) {
    const Units* english = nullptr;
    for (const UnitTable& table : kUnitTables) {
        if (table.language == language)
            return table.units;
        if (table.language == DeviceLanguage::English)
            english = &table.units;
    }
    // The English row must stay in the table, or a language without a row would dereference null
    // here.
    return *english;
}

std::string BigIntegerUtility::Format(const BigInteger& value) {
    return Format(value, LanguageAsset::Instance().CurrentSelectLanguage());
}

std::string BigIntegerUtility::Format(const BigInteger& value, DeviceLanguage language) {
    // Negative values of any size also end here, so -1234567 becomes -1,234,567 with no unit.
    if (value < 1000)
        return Grouped(value);
    const Units& units = UnitsOf(language);
    BigInteger q = value;
    std::size_t k = 0;
    // After k divisions e is 3k - 1, the power of ten of the first digit below q. For 12345, q is
    // 12 and e is 2; 12345 / 100 is 123, whose last digit gives 12.3.
    int e = -1;
    // The last unit takes whatever remains: 10 to the 16th in English gives 10000.0T, without
    // commas.
    while (q >= 1000 && k + 1 < units.size()) {
        q = q / 1000;
        ++k;
        e += 3;
    }
    const BigInteger d = (value / PowerOfTen(e)) % 10;
    return q.ToString() + "." + d.ToString() + std::string(units[k]);
}

std::string BigIntegerUtility::Format(std::int64_t value) {
    return Format(value, LanguageAsset::Instance().CurrentSelectLanguage());
}

std::string BigIntegerUtility::Format(std::int64_t value, DeviceLanguage language) {
    if (value < 1000)
        return Grouped(std::to_string(value));
    const Units& units = UnitsOf(language);
    std::int64_t q = value;
    std::int64_t unit = 1;  // 1000 to the power k
    std::size_t k = 0;
    while (q >= 1000 && k + 1 < units.size()) {
        q /= 1000;
        unit *= 1000;
        ++k;
    }
    // The decimal is cut, not rounded: 1999 gives 1.9. At least one division has happened, so unit
    // / 10 is 100 or more.
    const std::int64_t d = value / (unit / 10) % 10;
    std::string out = std::to_string(q);
    out += '.';
    out += static_cast<char>('0' + d);
    out += units[k];
    return out;
}

BigInteger BigIntegerUtility::ShiftLeft(BigInteger value, BigInteger shift) {
    if (shift < 0)
        throw ArgumentOutOfRangeError("shift", "負の値は使えません");
    return Shift(std::move(value), std::move(shift),
                 [](const BigInteger& v, std::uint32_t bits) { return v.ShiftLeft(bits); });
}

// Rounds toward negative infinity, so -5 shifted by 1 gives -3, and a negative value settles at -1
// rather than 0.
BigInteger BigIntegerUtility::ShiftRight(BigInteger value, BigInteger shift) {
    if (shift < 0)
        throw ArgumentOutOfRangeError("shift", "");
    return Shift(std::move(value), std::move(shift),
                 [](const BigInteger& v, std::uint32_t bits) { return v.ShiftRightFloor(bits); });
}

}  // namespace Scripts::Localization
