#pragma once
// One slowdown in force: its time scale and what to run when it ends.

#include <functional>
#include <memory>

namespace Scripts::Player {

struct TimeState {
    TimeState(float timeScale, std::function<void()> onComplete)
        : TimeScale(timeScale), OnComplete(std::move(onComplete)) {}
    float TimeScale;
    std::function<void()> OnComplete;
};

// Slowdowns are told apart by identity, not by value: two hit stops of the same scale
// are two states.
using TimeStateHandle = std::shared_ptr<TimeState>;

}  // namespace Scripts::Player
