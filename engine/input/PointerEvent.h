#pragma once
// One thing the finger did: went down, moved, or came up, at a screen position.
// Screen positions are in pixels of the output, origin at the bottom-left corner, y up
// (the windowed runner turns the window's top-left coordinates round).

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    Vec2 position{};
    // Counts touches from 1; every event of one touch carries the same id.
    std::uint64_t touchId = 0;
    // For an Up: false when the touch ended without the finger lifting (input switched
    // off, the window losing the pointer). Such an end releases what it held but is no
    // click.
    bool lifted = true;
};

}  // namespace engine
