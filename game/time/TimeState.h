#pragma once
// One slowdown in force: its time scale and what to run when it ends.

#include <memory>

#include "engine/core/InlineFunction.h"

namespace Scripts::Player {

// What a slowdown runs when it ends: a callable of a few handles is kept inside it, so a
// hit stop with one (a heart's loss) takes nothing from the heap.
using TimeStateCallback = engine::InlineFunction<void()>;

struct TimeState {
    TimeState(float timeScale, TimeStateCallback onComplete)
        : TimeScale(timeScale), OnComplete(std::move(onComplete)) {}
    float TimeScale;
    TimeStateCallback OnComplete;
};

// Slowdowns are told apart by identity, not by value: two hit stops of the same scale
// are two states.
using TimeStateHandle = std::shared_ptr<TimeState>;

}  // namespace Scripts::Player
