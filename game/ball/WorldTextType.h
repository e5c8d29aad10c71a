#pragma once
// The floating-text templates; the value is the index into WorldTextManager's list.

#include <cstdint>

namespace Scripts::Player {

enum class WorldTextType : std::int32_t {
    Default = 0,  // plain text
    Gem = 1,      // the gem counter's added amount
    Damage = 2,   // damage numbers on blocks
    PowerUp = 3,  // "POWER UP!"
};

}  // namespace Scripts::Player
