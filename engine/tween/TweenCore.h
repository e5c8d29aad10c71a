#pragma once
// The clock and lifecycle every tween shares: delay, loops, time scale, callbacks,
// completion, kill and the lifetime link. Kinds of tween only say what to read when
// they start and what to show at a position inside one pass.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/SmallBlocks.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop runs start -> end
    Yoyo,     // odd loops run back end -> start
};

namespace detail {

// A callback that may be replaced, or end its own tween, while it runs.
class CallbackSlot {
  public:
    void Set(TweenCallback fn);
    void Run() const;

  private:
    // From the small blocks, like the tween itself (see MakeTweenCore).
    std::shared_ptr<const TweenCallback> fn_;
};

struct TweenSettings {
    Ease ease = kDefaultEase;
    double delay = 0.0;
    int loops = 1;  // -1 loops forever
    LoopType loopType = LoopType::Restart;
    float timeScale = 1.0f;
    bool unscaled = false;
};

struct TweenCallbacks {
    CallbackSlot onUpdate;
    CallbackSlot onStepComplete;
    CallbackSlot onComplete;
    CallbackSlot onKill;
    std::vector<TweenListener> finishedListeners;
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
  public:
    explicit TweenCore(double loopDuration);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    TweenSettings settings;
    TweenCallbacks callbacks;

    bool IsActive() const { return alive_; }
    bool IsPlaying() const { return alive_ && playing_; }
    bool IsNested() const { return nested_; }
    bool HasStarted() const { return started_; }
    bool HasReachedEnd() const { return reachedEnd_; }
    double LoopDuration() const { return duration_; }
    // Delay plus every loop; infinite for endless loops.
    double TimelineLength() const;

    // Moves a free-standing tween on by dt seconds of its own clock.
    void Advance(double dt);
    // Puts the tween at a point of its timeline (delay included). Sequences drive their
    // children this way; it never ends the tween.
    void Seek(double timelineTime);
    void Complete();
    void Kill() { End(false); }
    // Ends the tween for good: OnComplete (when completed), OnKill, then listeners.
    // Never throws: a callback that fails is logged and the rest still run, so a tween
    // killed from a destroy token always ends and tells whoever waits on it.
    void End(bool completed);
    void SetPlaying(bool playing) { playing_ = playing; }
    // Adds a lifetime: the tween is killed when any of its links is cancelled.
    void SetLink(const CancellationToken& token);
    void MarkNested() { nested_ = true; }
    bool AddFinishedListener(TweenListener listener);
    virtual void SetRelative(bool) {}

  protected:
    // Reads start values; runs once, when the delay is over.
    virtual void Startup() {}
    // Shows the state at `position` seconds into one pass, 0..LoopDuration().
    virtual void Render(double position) = 0;
    virtual void OnPassBegin(std::int64_t /*loop*/, bool /*backward*/) {}
    virtual void OnEnd(bool /*completed*/) {}

    double duration_;

  private:
    void GotoTime(double time);
    void EnterPass(std::int64_t loop);
    bool IsBackward(std::int64_t loop) const;
    bool IsEndless() const { return settings.loops < 0; }
    int LoopCount() const { return settings.loops == 0 ? 1 : settings.loops; }
    void FireComplete();

    double timeline_ = 0.0;
    std::int64_t loop_ = 0;
    bool alive_ = true;
    bool playing_ = true;
    bool nested_ = false;
    bool started_ = false;
    bool reachedEnd_ = false;
    bool completeFired_ = false;
    // The first lifetime link in place (a tween rarely has more), the rest in a list.
    CancellationRegistration link_;
    std::vector<CancellationRegistration, SmallBlockAllocator<CancellationRegistration>> moreLinks_;
};

// Tweens are made and dropped by the dozen in a busy frame: they come from the small blocks
// (engine/core/SmallBlocks.h), not the heap.
template <class Core, class... Args>
std::shared_ptr<Core> MakeTweenCore(Args&&... args) {
    return std::allocate_shared<Core>(SmallBlockAllocator<Core>{}, std::forward<Args>(args)...);
}

}  // namespace detail
}  // namespace engine
