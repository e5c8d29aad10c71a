#pragma once
// Conversions that clamp instead of overflowing. Designer values grow with every pass
// through the level table without a lower bound, so the game must survive any size.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Scripts::BlockSystem {

// Truncates toward zero; beyond the int range gives the nearest int limit, NaN gives 0.
inline int TruncateSaturated(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int ClampToInt(std::int64_t value) {
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace Scripts::BlockSystem
