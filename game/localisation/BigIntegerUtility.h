#pragma once
// Large counts in short form and shifts of integers of any size.
//
// Format writes a value under 1000 in full with groups of three (999, -12,345) and a
// larger one with one decimal, truncated, and a unit per three digits of the number
// language (LanguageAsset, English): 1500 is 1.5K, 999 999 is 999.9K, 1 000 000 is 1.0M.
// Past the table's last unit the number grows: 5 000 000 000 000 000 is 5000.0T.
//
// ShiftLeft and ShiftRight move by any number of bits (right: towards minus infinity,
// -5 by 1 is -3). A negative count throws ArgumentOutOfRangeError for "shift".

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/BigInteger.h"
#include "engine/device/DeviceLanguage.h"

namespace Scripts::Localization {

// An argument outside the range its function takes.
class ArgumentOutOfRangeError : public std::out_of_range {
  public:
    ArgumentOutOfRangeError(std::string paramName, std::string message);
    const std::string& ParamName() const { return paramName_; }
    // The message given, without the argument's name; empty when none was.
    const std::string& Message() const { return message_; }

  private:
    std::string paramName_;
    std::string message_;
};

class BigIntegerUtility {
  public:
    using Units = std::array<std::string_view, 5>;  // entry 0 is empty

    static std::string Format(const engine::BigInteger& value);
    // With the units of `language` (English's for a language without a table).
    static std::string Format(const engine::BigInteger& value, engine::DeviceLanguage language);
    // The same for a count that fits 64 bits, without big-integer arithmetic: counters
    // write their counts every frame they change.
    static std::string Format(std::int64_t value);
    static std::string Format(std::int64_t value, engine::DeviceLanguage language);
    static const Units& UnitsOf(engine::DeviceLanguage language);

    static engine::BigInteger ShiftLeft(engine::BigInteger value, engine::BigInteger shift);
    static engine::BigInteger ShiftRight(engine::BigInteger value, engine::BigInteger shift);
};

}  // namespace Scripts::Localization
