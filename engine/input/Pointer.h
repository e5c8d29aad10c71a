#pragma once
// The pointer: the finger on a phone, the mouse on the desktop. There is one, and the
// engine reads its source once at the start of every frame (before anything else runs),
// so every component sees the same state for the whole frame.
//
//   Pointer::Position()      last known position, screen pixels, bottom-left origin
//   Pointer::IsDown()        held at the end of this frame's events
//   Pointer::Began()/Ended() a touch went down / came up during this frame (both may
//                            hold in one frame: a tap shorter than a frame)
//   Pointer::FrameEvents()   this frame's events in order (the UI event system routes them)
//
// The source's events are cleaned up before anyone sees them: a second Down without an
// Up is a Move, an Up without a Down is dropped, a Move to the same place is dropped.
// So a consumer never sees a touch that began twice or ended without beginning.
//
// InputSystem::SetEnabled(false) stops delivery: the source is still drained (nothing
// piles up), a touch in progress ends at once (an Up at its last position, not lifted:
// see PointerEvent::lifted), and no event is delivered until delivery is switched on
// again.
//
// The UI may claim a touch when it begins on one of its elements (ClaimTouch); pickers
// in the world then leave it alone (TouchClaimedByUi) until that touch has ended. A
// claim belongs to its touch: one that ends and a new one that begins in the same frame
// do not share it.
//
// Main thread only. The state is process-wide; Reset() (the Engine does it when it
// starts) forgets the source and every state.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/input/PointerSource.h"

namespace engine {

class Pointer {
  public:
    // --- state of the current frame ---
    static Vec2 Position();
    static bool IsDown();
    static bool Began();
    static bool Ended();
    static std::span<const PointerEvent> FrameEvents();
    // The id of the touch that is down, or the one that ended this frame; 0 if none.
    static std::uint64_t CurrentTouchId();

    // --- the UI's claim on the current touch ---
    static void ClaimTouch();
    static bool TouchClaimedByUi();

    // --- setup, for the runner and tests ---
    // Takes the source (none: the pointer stays still and up). Keeps any touch state.
    static void SetSource(std::unique_ptr<PointerSource> source);
    static PointerSource* Source();
    // Called by the engine at the start of each frame.
    static void BeginFrame(std::int64_t frame, double unscaledTime);
    static void Reset();
};

class InputSystem {
  public:
    static bool Enabled();
    static void SetEnabled(bool enabled);
};

}  // namespace engine
