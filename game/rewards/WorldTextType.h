#pragma once
// The floating-text templates (the value is the index into WorldTextManager's list),
// and how a text moves.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace Scripts::Player {

enum class WorldTextType : std::int32_t {
    Default = 0,  // plain text
    Gem = 1,      // the gem counter's added amount
    Damage = 2,   // damage numbers on blocks
    PowerUp = 3,  // "POWER UP!"
};

// How a floating text flies and fades.
struct WorldTextMotion {
    engine::Vec3 velocity;
    float drag = 0;
};
struct WorldTextFade {
    float delay = 0;     // seconds before the fade starts
    float duration = 0;  // seconds of fading
    engine::Ease ease = engine::Ease::Linear;
};

}  // namespace Scripts::Player
