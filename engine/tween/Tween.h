#pragma once
// The handle game code keeps for a tween. The runner owns the tween; the handle only
// watches it, so a handle to a finished or killed tween is inert and every call on it
// is safe (and does nothing).

#include <functional>
#include <memory>

#include "engine/core/Cancellation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // --- settings; each returns the handle for chaining ---
    // A sequence measures a tween when it joins: from then on the settings that change
    // its length or its clock (delay, loops, update, time scale) are refused with a
    // warning. Ease, relative, links and callbacks may still change.
    Tween& SetEase(Ease ease);
    // Seconds to wait before the first loop starts (start values are read after it).
    Tween& SetDelay(float seconds);
    // count -1 loops forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: runs on real time, ignoring Time's time scale.
    Tween& SetUpdate(bool isIndependentUpdate);
    Tween& SetUnscaled(bool unscaled = true) { return SetUpdate(unscaled); }
    // This tween's own speed: 2 runs twice as fast. Negative reads as 0.
    Tween& SetTimeScale(float scale);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Kills the tween, without OnComplete, the moment the owner is destroyed. Links add
    // up: each one kills the tween, and none replaces another, so a tween of an object's
    // transform stays bound to that object whatever else it is linked to.
    Tween& SetLink(const LifetimeOwner& owner);
    Tween& SetLink(const CancellationToken& token);

    // --- callbacks; setting one replaces the previous one ---
    Tween& OnUpdate(TweenCallback callback);
    // After every loop, the last one included.
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    // Whenever the tween ends: completed, killed or unlinked.
    Tween& OnKill(TweenCallback callback);
    // Adds (never replaces) a listener told once, when the tween ends, whether it
    // completed. For code that waits on tweens. False when the tween is already over.
    bool AddFinishedListener(TweenListener listener);

    // --- control ---
    // Jumps to the end (the last loop's end) and runs OnComplete. Endless loops end on
    // the end value.
    void Complete();
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // --- state ---
    bool IsActive() const;
    // Active and not paused (waiting out a delay counts as playing).
    bool IsPlaying() const;
    float TimeScale() const;
    // One loop, without the delay.
    float Duration() const;

  protected:
    // Sequences take over the tweens put into them.
    friend class Sequence;
    std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }

  private:
    // Applies a change to a live tween; a dead one is left alone.
    template <class Change>
    Tween& Modify(Change&& change);
    // The same for settings a sequence relies on once the tween is in it.
    template <class Change>
    Tween& ModifyTiming(const char* setting, Change&& change);

    std::weak_ptr<detail::TweenCore> core_;
};

}  // namespace engine
