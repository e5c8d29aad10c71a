#pragma once
// A handle to a sequence: a timeline of tweens, intervals and callbacks that plays as
// one tween. Build it before its first frame; it refuses changes once it runs.

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class SequenceCore;
}

class Sequence : public Tween {
  public:
    Sequence() = default;
    // A new, empty sequence, already handed to the runner.
    static Sequence Create();

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the tween added last.
    Sequence& Join(const Tween& tween);
    // At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float seconds, TweenCallback callback);

  private:
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    std::shared_ptr<detail::SequenceCore> SequenceCore() const;
};

}  // namespace engine
