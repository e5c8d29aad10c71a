#pragma once
// Counts that stop at the int limit instead of wrapping: a counter fed for ever, or a
// damaged save near the limit, must never turn negative.

#include <climits>
#include <cstdint>

namespace Scripts::Player {

constexpr int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT_MAX)
        return INT_MAX;
    if (sum < INT_MIN)
        return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace Scripts::Player
