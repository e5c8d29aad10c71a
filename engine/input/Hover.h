#pragma once
// Where a mouse rests over the picture while no button is held: on the desktop the
// player aims with it before pressing. Phones have no such thing (a finger is only seen
// while it touches), so nothing may depend on it for play; it only helps (the game holds
// the field still under an aiming mouse). The windowed runner reports each move and when
// the mouse leaves the window; the pointer's own state is separate and unaffected.
//
// Positions are screen pixels (bottom-left origin); times are the engine's unscaled
// seconds. Main thread only; process-wide, and Reset() (the Engine does it when it
// starts) forgets it.

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Hover {
  public:
    // The resting mouse's position, none when it is away or a button is held.
    static std::optional<Vec2> Position();
    // Unscaled time of the last move (or of the report that it is away).
    static double LastMoveTime();

    // --- for the runner and tests ---
    static void MoveTo(Vec2 position, double unscaledTime);
    static void Leave(double unscaledTime);
    static void Reset();
};

}  // namespace engine
