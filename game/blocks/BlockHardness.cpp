#include "game/blocks/BlockHardness.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "game/blocks/BlockKind.h"
#include "game/kit/SaturatingMath.h"

namespace Scripts::BlockSystem {

namespace {

constexpr std::int64_t kBeyondInt = std::int64_t{1} << 32;

// |base| ^ exponent, stopping once it is past the int range (the exact value no longer
// matters there).
std::int64_t MagnitudePower(std::int64_t magnitude, int exponent) {
    // 0 and 1 never grow: answered at once, not after up to 2^31 multiplications.
    if (magnitude <= 1)
        return exponent == 0 ? 1 : magnitude;
    std::int64_t result = 1;
    for (int i = 0; i < exponent && result < kBeyondInt; ++i)
        result *= magnitude;
    return std::min(result, kBeyondInt);
}

// An integer as the nearest float, then truncated back, as float arithmetic stores it.
int ThroughFloat(std::int64_t value) {
    return TruncateSaturated(static_cast<double>(static_cast<float>(value)));
}

}  // namespace

int PowerHitPoints(int base, int exponent) {
    const std::int64_t magnitude = std::llabs(std::int64_t{base});
    const bool negative = base < 0 && exponent % 2 != 0;
    if (exponent >= 0) {
        const std::int64_t power = MagnitudePower(magnitude, exponent);
        return ThroughFloat(negative ? -power : power);
    }
    // A negative exponent: 1 / base^n, which truncates to 0 unless |base| is 0 or 1.
    if (magnitude == 0)
        return std::numeric_limits<int>::max();
    if (magnitude == 1)
        return negative ? -1 : 1;
    return 0;
}

int BlockHitPoints(int biome, const std::vector<int>& blockHPs, int firstBlockHardness,
                   int hardnessMultiplierBase) {
    const int level = LevelOf(biome);
    if (KindOf(biome) != BlockKind::Coloured || blockHPs.empty())
        return 1;
    if (level == 1)
        return ThroughFloat(std::int64_t{blockHPs.front()} + firstBlockHardness);
    const auto last = static_cast<int>(blockHPs.size()) - 1;
    const int entry = std::min(level - 1, last);
    return PowerHitPoints(blockHPs[static_cast<std::size_t>(entry)], hardnessMultiplierBase);
}

}  // namespace Scripts::BlockSystem
