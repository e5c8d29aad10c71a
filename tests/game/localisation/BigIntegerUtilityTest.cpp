// Large counts in short form, and shifts of integers of any size.

#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "game/localisation/BigIntegerUtility.h"

namespace Scripts::Localization::testing {
namespace {

using engine::BigInteger;
using engine::DeviceLanguage;

// Negative counts are never shortened here: -1234567 keeps all its digits with separators, while
// 1000000 becomes 1.0M.
TEST(BigIntegerFormatTest, CountsReadInFullBelowAThousandAndInShortFormAbove) {
    struct Case {
        const char* value;
        const char* text;
    };
    // The value is divided by the largest fitting power of a thousand and keeps one decimal, cut
    // off: 999999 gives 999.9K and not 1000.0K. Past the last unit the number before it simply
    // grows.
    const Case cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"-5000", "-5,000"},
        {"-12345", "-12,345"},
        {"-1234567", "-1,234,567"},
        {"1000", "1.0K"},
        {"1099", "1.0K"},  // the decimal is cut, not rounded
        {"1100", "1.1K"},
        {"1500", "1.5K"},
        {"999999", "999.9K"},
        {"1000000", "1.0M"},
        {"2500000000000", "2.5T"},
        {"5000000000000000", "5000.0T"},  // no unit beyond the table's last
        // Far past 64 bits.
        {"123456789012345678901234567890", "123456789012345678.9T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BigIntegerUtility::Format(BigInteger::Parse(c.value)), c.text);
        // A count of 64 bits reads the same through its own path.
        if (std::strlen(c.value) < 19) {
            // At most 18 characters always fit in 64 bits, so std::stoll cannot throw; the
            // 30-digit case is left to the BigInteger path.
            EXPECT_EQ(BigIntegerUtility::Format(std::int64_t{std::stoll(c.value)}), c.text);
        }
    }
    // The maximum is 9223372036854775807, which divided by 10^12 is 9223372.03..., cut to
    // 9223372.0.
    EXPECT_EQ(BigIntegerUtility::Format(std::numeric_limits<std::int64_t>::max(),
                                        DeviceLanguage::English),
              "9223372.0T");
    // The minimum has no positive counterpart in 64 bits, so code that negates the value before
    // formatting would overflow on it.
    EXPECT_EQ(BigIntegerUtility::Format(std::numeric_limits<std::int64_t>::min(),
                                        DeviceLanguage::English),
              "-9,223,372,036,854,775,808");
}

// The language chooses the suffix and not the divisor: every step is a factor of a thousand, so
// 1500 is 1.5 of the first unit even in Japanese, and 3000000 is 3.0 of the second in Korean.
// Arabic and Traditional Chinese show the English units.
TEST(BigIntegerFormatTest, EachLanguagesUnitsAndEnglishForOneWithout) {
    struct Case {
        DeviceLanguage language;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {DeviceLanguage::Japanese, "1500", "1.5万"},
        {DeviceLanguage::Japanese, "4000000000000", "4.0京"},
        {DeviceLanguage::ChineseSimplified, "2000000000", "2.0万亿"},
        {DeviceLanguage::Korean, "3000000", "3.0억"},
        {DeviceLanguage::French, "7100000000", "7.1Md"},
        {DeviceLanguage::Spanish, "8000000000000", "8.0B"},
        {DeviceLanguage::Portuguese, "1000000000", "1.0Bi"},
        {DeviceLanguage::Italian, "6000000000000", "6.0Bln"},
        {DeviceLanguage::German, "2300000", "2.3Mio"},
        {DeviceLanguage::Russian, "9000000000000", "9.0трлн"},
        {DeviceLanguage::Arabic, "1500", "1.5K"},
        {DeviceLanguage::ChineseTraditional, "1000000", "1.0M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BigIntegerUtility::Format(BigInteger::Parse(c.value), c.language), c.text);
        // No length check is needed here, since the longest value has 13 digits.
        EXPECT_EQ(BigIntegerUtility::Format(std::int64_t{std::stoll(c.value)}, c.language), c.text);
    }
    // Index 1 holds the unit for thousands; Hindi, too, gets the English one.
    EXPECT_EQ(BigIntegerUtility::UnitsOf(DeviceLanguage::Hindi)[1], "K");
}

TEST(BigIntegerShiftTest, ShiftsMoveByAnyCountAndRightShiftsRoundDown) {
    EXPECT_EQ(BigIntegerUtility::ShiftLeft(3, 0), 3);
    EXPECT_EQ(BigIntegerUtility::ShiftLeft(3, 4), 48);
    EXPECT_EQ(BigIntegerUtility::ShiftLeft(-3, 2), -12);
    EXPECT_EQ(BigIntegerUtility::ShiftLeft(1, 100).ToString(), "1267650600228229401496703205376");
    // Rounding goes toward minus infinity: -5 / 2 is -2.5 and becomes -3, where C++ integer
    // division would give -2.
    EXPECT_EQ(BigIntegerUtility::ShiftRight(-5, 1), -3);
    EXPECT_EQ(BigIntegerUtility::ShiftRight(5, 1), 2);
    // For the same reason a negative value settles at -1 and never reaches 0, however far it is
    // shifted.
    EXPECT_EQ(BigIntegerUtility::ShiftRight(-1, 7), -1);
    // 7 shifted up by 3000 and down by 2999 is left one place higher, 14, which shows that no bits
    // are lost at sizes far beyond a machine word.
    EXPECT_EQ(BigIntegerUtility::ShiftRight(BigIntegerUtility::ShiftLeft(7, 3000), 2999), 14);
    // A count far past 32 bits ends at once where the value can no longer change.
    const BigInteger huge = BigInteger::Parse("1000000000000000000000000000000");
    // The count is 10^30, so stepping through it would never finish; the result must come from the
    // sign alone, 0 for a positive value and -1 for a negative one.
    EXPECT_EQ(BigIntegerUtility::ShiftRight(123456789, huge), 0);
    EXPECT_EQ(BigIntegerUtility::ShiftRight(-123456789, huge), -1);
    // Zero is the one value that can be shifted left this far, as any other result would need
    // about 10^30 bits of memory.
    EXPECT_EQ(BigIntegerUtility::ShiftLeft(0, huge), 0);
    // A count just past one step of 2^31 - 1 bits takes two steps.
    EXPECT_EQ(BigIntegerUtility::ShiftRight(BigIntegerUtility::ShiftLeft(5, 40),
                                            BigInteger(2147483648LL)),
              0);
}

// Both directions reject a negative count instead of shifting the other way, and both name the
// parameter "shift".
TEST(BigIntegerShiftTest, ANegativeCountIsAnArgumentErrorForShift) {
    try {
        BigIntegerUtility::ShiftLeft(1, -1);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "shift");
        // The two messages differ: the left shift explains itself in Japanese, while the right
        // shift leaves its message empty.
        EXPECT_EQ(error.Message(), "負の値は使えません");
    }
    try {
        BigIntegerUtility::ShiftRight(1, -1);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "shift");
        EXPECT_EQ(error.Message(), "");
        // Even with an empty message, what() must still carry the parameter's name, so a log line
        // tells which argument was wrong.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("shift"));
    }
}

}  // namespace
}  // namespace Scripts::Localization::testing
