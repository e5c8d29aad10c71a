/*
 * Each wait notes its starting point in Begin and compares it with the engine's clock at every
 * later poll. The factory functions only build the wait, so time counts from the moment the
 * co_await starts, not from the call that made it.
 */
#include "engine/tasks/FrameWaits.h"

#include "engine/time/Time.h"

namespace engine {

namespace detail {

bool NextFrameWait::Begin() {
    startFrame_ = Time::FrameCount();
    return false;
}

bool NextFrameWait::IsDue() {
    // Strictly greater: a wait begun in frame 7 is not due at a Tick still in frame 7, only from
    // frame 8 on.
    return Time::FrameCount() > startFrame_;
}

bool DelayWait::Begin() {
    start_ = Now();
    return false;
}

bool DelayWait::IsDue() {
    // Frame deltas are floats summed into doubles; a little slack keeps ten 0.1 s
    // frames from falling short of one second.
    constexpr double kSlack = 1e-6;
    return Now() - start_ + kSlack >= seconds_;
}

double DelayWait::Now() const {
    // Begin and IsDue both read this, so start and elapsed time come from the same clock.
    return type_ == DelayType::Scaled ? Time::TimeSinceStart() : Time::UnscaledTime();
}

}  // namespace detail

detail::YieldWait Yield(CancellationToken token) {
    return detail::YieldWait(std::move(token));
}

detail::NextFrameWait NextFrame(CancellationToken token) {
    return detail::NextFrameWait(std::move(token));
}

detail::DelayWait Delay(double seconds, DelayType type, CancellationToken token) {
    return detail::DelayWait(seconds, type, std::move(token));
}

detail::DelayWait Delay(double seconds, CancellationToken token) {
    return detail::DelayWait(seconds, DelayType::Scaled, std::move(token));
}

detail::ConditionWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return detail::ConditionWait(std::move(condition), true, std::move(token));
}

detail::ConditionWait WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return detail::ConditionWait(std::move(condition), false, std::move(token));
}

}  // namespace engine
