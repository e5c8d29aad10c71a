#pragma once
// An integer of any size: a value type over Boost.Multiprecision's cpp_int, so that the
// game counts and formats large numbers without seeing the library. Copies are deep;
// small values live inline (no allocation below a few hundred bits).
//
// Division truncates towards zero and % keeps the dividend's sign, as for int; a
// division by zero throws std::overflow_error. ShiftRightFloor rounds towards minus
// infinity (an arithmetic shift: -5 by 1 gives -3), whatever the library does for
// negative values.

// g++ 12 at -O2 and above sees cpp_int's inline limb storage as "maybe uninitialized"
// once inlined into our code (a false alarm inside Boost). Only that warning, only here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/multiprecision/cpp_int.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <compare>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class BigInteger {
  public:
    BigInteger() = default;
    BigInteger(std::int64_t value) : value_(value) {}  // NOLINT: as natural as an int

    // Decimal digits with an optional leading '-'; throws std::invalid_argument otherwise.
    static BigInteger Parse(std::string_view decimal) {
        const bool negative = !decimal.empty() && decimal.front() == '-';
        const std::string_view digits = negative ? decimal.substr(1) : decimal;
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            throw std::invalid_argument("not a decimal integer: \"" + std::string(decimal) + "\"");
        BigInteger out;
        out.value_ = Value(std::string(digits));
        if (negative)
            out.value_ = -out.value_;
        return out;
    }

    std::string ToString() const { return value_.str(); }
    int Sign() const { return value_.sign(); }
    // The value when it fits, else the nearest end of the range.
    std::int64_t ClampToInt64() const {
        if (value_ > std::numeric_limits<std::int64_t>::max())
            return std::numeric_limits<std::int64_t>::max();
        if (value_ < std::numeric_limits<std::int64_t>::min())
            return std::numeric_limits<std::int64_t>::min();
        return value_.convert_to<std::int64_t>();
    }

    BigInteger ShiftLeft(std::uint32_t bits) const { return BigInteger(Value(value_ << bits)); }
    BigInteger ShiftRightFloor(std::uint32_t bits) const {
        if (value_.sign() >= 0)
            return BigInteger(Value(value_ >> bits));
        // floor(v / 2^n) for v < 0 is -(((-v) - 1) / 2^n) - 1.
        Value magnitude = -value_;
        magnitude -= 1;
        magnitude >>= bits;
        return BigInteger(Value(-magnitude - 1));
    }

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b) {
        return BigInteger(Value(a.value_ + b.value_));
    }
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b) {
        return BigInteger(Value(a.value_ - b.value_));
    }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b) {
        return BigInteger(Value(a.value_ * b.value_));
    }
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b) {
        return BigInteger(Value(a.value_ / b.value_));
    }
    friend BigInteger operator%(const BigInteger& a, const BigInteger& b) {
        return BigInteger(Value(a.value_ % b.value_));
    }
    BigInteger operator-() const { return BigInteger(Value(-value_)); }

    friend bool operator==(const BigInteger& a, const BigInteger& b) {
        return a.value_ == b.value_;
    }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        const int c = a.value_.compare(b.value_);
        return c < 0   ? std::strong_ordering::less
               : c > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
    }

  private:
    using Value = boost::multiprecision::cpp_int;
    explicit BigInteger(Value value) : value_(std::move(value)) {}

    Value value_;
};

}  // namespace engine
