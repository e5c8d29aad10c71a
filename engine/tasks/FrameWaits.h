#pragma once
// Waits that the scheduler checks once per frame. Each takes an optional token; see
// Task.h for how tokens and lifetimes end a wait.
//
//   co_await Yield();                         // the next TaskScheduler::Tick
//   co_await NextFrame();                     // the first Tick of a later frame
//   co_await Delay(0.5);                      // half a second of scaled game time
//   co_await Delay(2.0, DelayType::Realtime); // two real seconds, even while paused
//   co_await WaitUntil([&] { return door.IsOpen(); });
//   co_await WaitWhile([&] { return player.IsFalling(); });
//
// With g++ 12, a condition lambda written inside the co_await must not capture
// anything with a destructor (see the pitfalls in Task.h): capture by reference, or
// name the lambda on the line before.

#include <cstdint>
#include <functional>

#include "engine/core/Cancellation.h"
#include "engine/tasks/PolledWait.h"

namespace engine {

enum class DelayType {
    Scaled,    // Time::TimeSinceStart: follows the time scale, stands still at scale 0
    Realtime,  // Time::UnscaledTime: ignores the time scale
};

namespace detail {

class YieldWait final : public PolledWait {
  public:
    using PolledWait::PolledWait;

  private:
    bool Begin() override { return false; }
    bool IsDue() override { return true; }
};

class NextFrameWait final : public PolledWait {
  public:
    using PolledWait::PolledWait;

  private:
    bool Begin() override;
    bool IsDue() override;
    std::int64_t startFrame_ = 0;
};

class DelayWait final : public PolledWait {
  public:
    DelayWait(double seconds, DelayType type, CancellationToken token)
        : PolledWait(std::move(token)), seconds_(seconds), type_(type) {}

  private:
    bool Begin() override;
    bool IsDue() override;
    double Now() const;
    double seconds_;
    DelayType type_;
    double start_ = 0;
};

class ConditionWait final : public PolledWait {
  public:
    ConditionWait(std::function<bool()> condition, bool until, CancellationToken token)
        : PolledWait(std::move(token)), condition_(std::move(condition)), until_(until) {}

  private:
    bool Begin() override { return IsDue(); }
    bool IsDue() override { return condition_() == until_; }
    std::function<bool()> condition_;
    bool until_;
};

}  // namespace detail

// Resumes at the next Tick. From a component's Update that is later this same frame;
// from a coroutine the Tick itself resumed, it is the next frame's Tick.
detail::YieldWait Yield(CancellationToken token = {});
// Resumes at the first Tick whose Time::FrameCount is past the current one.
detail::NextFrameWait NextFrame(CancellationToken token = {});
// Resumes at the first Tick at which `seconds` have passed since the wait began; never
// at once, even for 0.
detail::DelayWait Delay(double seconds, DelayType type = DelayType::Scaled,
                        CancellationToken token = {});
detail::DelayWait Delay(double seconds, CancellationToken token);
// Checked at once, then at each Tick. A condition that throws fails the wait with its
// exception.
detail::ConditionWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});
detail::ConditionWait WaitWhile(std::function<bool()> condition, CancellationToken token = {});

}  // namespace engine
