#pragma once
// An integer cell of the stage: x column, y row. Rows grow upward; the surface is row 0
// and the field lies at negative rows.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Scripts::BlockSystem {

struct GridPos {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const GridPos&) const = default;
};

struct GridPosHash {
    std::size_t operator()(GridPos pos) const {
        const auto packed = (std::uint64_t{static_cast<std::uint32_t>(pos.x)} << 32) |
                            static_cast<std::uint32_t>(pos.y);
        return std::hash<std::uint64_t>{}(packed);
    }
};

}  // namespace Scripts::BlockSystem
