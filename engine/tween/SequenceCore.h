#pragma once
// A timeline of tweens and callbacks that is itself a tween. It moves its children to
// the matching point of their own timelines, in start order going forward and in
// reverse going back, so that later tweens win on a shared value.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/SmallBlocks.h"

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore : public TweenCore {
  public:
    SequenceCore();

    // Refuse (and return false) once the sequence has started or been nested, or when the child
    // cannot be nested: dead, already running, already in a sequence, or this one.
    bool Insert(double time, const std::shared_ptr<TweenCore>& child);
    bool InsertCallback(double time, TweenCallback callback);
    bool Extend(double seconds);
    double LastInsertTime() const { return lastInsertTime_; }

  protected:
    void Render(double position) override;
    void OnPassBegin(std::int64_t loop, bool backward) override;
    void OnEnd(bool completed) override;

  private:
    struct Child {
        std::shared_ptr<TweenCore> core;
        double start;
        double length;
    };
    struct TimedCallback {
        double time;
        TweenCallback callback;
    };

    bool CanEdit() const;
    void PlayForward(double from, double to);
    void PlayBackward(double from, double to);
    void SeekChild(const Child& child, double position);
    void RewindChildren();

    // From the small blocks, like the sequence itself.
    std::vector<Child, SmallBlockAllocator<Child>> children_;
    std::vector<TimedCallback, SmallBlockAllocator<TimedCallback>> timedCallbacks_;
    // Where the current pass has got to; below zero before a fresh pass so that
    // callbacks at time zero still fire.
    double cursor_ = -1.0;
    double lastInsertTime_ = 0.0;
};

}  // namespace engine::detail
