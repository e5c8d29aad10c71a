#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
// Frame deltas are floats; a sum of them may land a hair short of a tween's length,
// and a tween should not need an extra frame for that.
constexpr double kTimeSlack = 1e-6;

template <class Run>
void Guarded(const char* what, Run&& run) noexcept {
    try {
        run();
    } catch (const OperationCanceledException&) {
        // Giving up on a cancellation is no failure.
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed.");
    }
}
}  // namespace

void CallbackSlot::Set(TweenCallback fn) {
    fn_ = fn ? std::allocate_shared<const TweenCallback>(SmallBlockAllocator<TweenCallback>{},
                                                         std::move(fn))
             : nullptr;
}

void CallbackSlot::Run() const {
    // Hold our own reference: the callback may replace itself while it runs.
    auto fn = fn_;
    if (fn)
        (*fn)();
}

TweenCore::TweenCore(double loopDuration) : duration_(std::max(0.0, loopDuration)) {}

double TweenCore::TimelineLength() const {
    if (IsEndless())
        return std::numeric_limits<double>::infinity();
    return settings.delay + duration_ * LoopCount();
}

void TweenCore::Advance(double dt) {
    if (!IsPlaying())
        return;
    Seek(timeline_ + std::max(0.0, dt));
    if (alive_ && reachedEnd_ && !nested_)
        End(true);
}

void TweenCore::Seek(double timelineTime) {
    if (!alive_ || (started_ && timelineTime == timeline_))
        return;
    timeline_ = timelineTime;
    double local = timelineTime - settings.delay;
    if (local < -kTimeSlack) {
        // Still waiting; a sequence rewinding past our start puts us back at the start.
        if (started_)
            GotoTime(0.0);
        return;
    }
    GotoTime(std::max(0.0, local));
}

void TweenCore::GotoTime(double time) {
    if (!started_) {
        started_ = true;
        Startup();
        if (!alive_)
            return;
        OnPassBegin(0, false);
    }
    const double d = duration_;
    bool atEnd = d <= 0.0 || (!IsEndless() && time >= d * LoopCount() - kTimeSlack);
    std::int64_t loop;
    double pos;
    if (atEnd) {
        loop = IsEndless() ? loop_ : LoopCount() - 1;
        pos = d;
    } else {
        loop = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(time / d)));
        pos = std::clamp(time - static_cast<double>(loop) * d, 0.0, d);
    }
    if (loop != loop_) {
        EnterPass(loop);
        if (!alive_)
            return;
    }
    Render(IsBackward(loop) ? d - pos : pos);
    if (!alive_)
        return;
    callbacks.onUpdate.Run();
    if (!alive_)
        return;
    bool wasAtEnd = reachedEnd_;
    reachedEnd_ = atEnd;
    if (!atEnd) {
        completeFired_ = false;
    } else if (!wasAtEnd) {
        callbacks.onStepComplete.Run();
        // A free-standing tween completes through End(); a nested one stays alive for
        // its sequence but has still finished its work.
        if (alive_ && nested_)
            FireComplete();
    }
}

void TweenCore::EnterPass(std::int64_t loop) {
    if (loop > loop_) {
        Render(IsBackward(loop_) ? 0.0 : duration_);
        if (!alive_)
            return;
        callbacks.onStepComplete.Run();
        if (!alive_)
            return;
    }
    loop_ = loop;
    OnPassBegin(loop, IsBackward(loop));
}

bool TweenCore::IsBackward(std::int64_t loop) const {
    return settings.loopType == LoopType::Yoyo && loop % 2 == 1;
}

void TweenCore::Complete() {
    if (!alive_)
        return;
    if (nested_) {
        Log::Warning(
            "Complete() on a tween inside a sequence does nothing; complete the sequence.");
        return;
    }
    if (IsEndless()) {
        // Endless loops finish on the end value: at the end of this pass, or the next one
        // when a yoyo is on its way back.
        std::int64_t last = loop_ + (IsBackward(loop_) ? 1 : 0);
        settings.loops =
            static_cast<int>(std::min<std::int64_t>(last + 1, std::numeric_limits<int>::max()));
    }
    Seek(TimelineLength());
    if (alive_)
        End(true);
}

void TweenCore::End(bool completed) {
    if (!alive_)
        return;
    alive_ = false;
    // Dropped before the callbacks run: a token cancelled by one of them finds nothing.
    {
        CancellationRegistration link = std::move(link_);
        auto more = std::move(moreLinks_);
        moreLinks_.clear();
    }
    Guarded("Ending the tweens of a sequence", [&] { OnEnd(completed); });
    if (completed)
        Guarded("OnComplete", [&] { FireComplete(); });
    Guarded("OnKill", [&] { callbacks.onKill.Run(); });
    auto listeners = std::move(callbacks.finishedListeners);
    callbacks.finishedListeners.clear();
    for (auto& listener : listeners)
        Guarded("A tween's finished listener", [&] { listener(completed); });
}

void TweenCore::FireComplete() {
    if (completeFired_)
        return;
    completeFired_ = true;
    callbacks.onComplete.Run();
}

void TweenCore::SetLink(const CancellationToken& token) {
    if (!alive_ || !token.CanBeCanceled())
        return;
    // A second link to the same token would kill nothing the first does not.
    if (link_.IsOn(token) ||
        std::any_of(moreLinks_.begin(), moreLinks_.end(),
                    [&token](const CancellationRegistration& r) { return r.IsOn(token); }))
        return;
    // The callback holds the bare tween, which keeps the registration and so outlives
    // it; it takes a strong hold before killing, so that the end may drop every other.
    // A pointer is stored in the token's slot without allocating.
    auto link = token.Register([this] {
        if (auto self = weak_from_this().lock())
            self->Kill();
    });
    // A token cancelled already has killed the tween inside Register().
    if (!alive_)
        return;
    if (!link_.Active())
        link_ = std::move(link);
    else
        moreLinks_.push_back(std::move(link));
}

bool TweenCore::AddFinishedListener(TweenListener listener) {
    if (!alive_ || !listener)
        return false;
    callbacks.finishedListeners.push_back(std::move(listener));
    return true;
}

}  // namespace engine::detail
