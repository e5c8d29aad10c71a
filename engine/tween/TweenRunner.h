#pragma once
// Owns and drives every tween. The engine ticks it once per frame, after the task
// phase; tweens made or killed from inside tween callbacks are safe.

#include <memory>

#include "engine/tween/TweenCore.h"

namespace engine {

class TweenRunner {
  public:
    // Moves each playing tween on by this frame's scaled delta (or the real one, for
    // tweens on real time) times its own time scale. Tweens made during the tick first
    // move on the next one. May be called outside a Tick only (from a tween's callback
    // it is a broken contract, and a release build does nothing).
    static void Tick();
    // Kills every tween without completing it: engine teardown and tests.
    static void KillAll();
    // Live top-level tweens; a sequence counts once, its children not at all.
    static int ActiveCount();
};

namespace detail {
// Hands a freshly made tween to the runner. Factories call this.
void Track(std::shared_ptr<TweenCore> tween);
}  // namespace detail

}  // namespace engine
