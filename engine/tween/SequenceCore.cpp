/*
 * Plays a timeline of child tweens and timed callbacks as a single tween. Insert, InsertCallback
 * and Extend lay it out and grow duration_; OnPassBegin then places cursor_ for a pass, and Render
 * moves it, seeking the children first and firing the callbacks it passed afterwards. Both lists
 * stay sorted by time. Since a callback may end the sequence, the playing loops check IsActive
 * after each step.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::detail {

SequenceCore::SequenceCore() : TweenCore(0.0) {
    // A sequence's clock runs straight; easing belongs to the tweens inside.
    settings.ease = Ease::Linear;
}

bool SequenceCore::CanEdit() const {
    // Once running, or once inside another sequence, its length is relied upon.
    if (IsActive() && !HasStarted() && !IsNested())
        return true;
    Log::Warning("A sequence can only be built before it starts or joins another.");
    return false;
}

bool SequenceCore::Insert(double time, const std::shared_ptr<TweenCore>& child) {
    if (!CanEdit())
        return false;
    if (!child || child.get() == this || !child->IsActive() || child->IsNested() ||
        child->HasStarted()) {
        Log::Warning("Only a fresh tween that is in no other sequence can join a sequence.");
        return false;
    }
    // An endless child would have no finite length to place on the timeline.
    if (child->settings.loops < 0) {
        Log::Warning("Endless loops inside a sequence run once.");
        child->settings.loops = 1;
    }
    time = std::max(0.0, time);
    child->MarkNested();
    const double length = child->TimelineLength();
    // upper_bound puts a child after those with the same start, so on a shared value the one added
    // later is applied later and wins going forward.
    auto at = std::upper_bound(children_.begin(), children_.end(), time,
                               [](double t, const Child& c) { return t < c.start; });
    children_.insert(at, Child{child, time, length});
    // A child at 1 lasting 2 stretches a sequence of 2.5 to 3; one that fits inside changes
    // nothing.
    duration_ = std::max(duration_, time + length);
    lastInsertTime_ = time;
    return true;
}

bool SequenceCore::InsertCallback(double time, TweenCallback callback) {
    if (!CanEdit() || !callback)
        return false;
    time = std::max(0.0, time);
    auto at = std::upper_bound(timedCallbacks_.begin(), timedCallbacks_.end(), time,
                               [](double t, const TimedCallback& c) { return t < c.time; });
    timedCallbacks_.insert(at, TimedCallback{time, std::move(callback)});
    duration_ = std::max(duration_, time);
    return true;
}

bool SequenceCore::Extend(double seconds) {
    if (!CanEdit())
        return false;
    duration_ += std::max(0.0, seconds);
    return true;
}

void SequenceCore::Render(double position) {
    double from = cursor_;
    cursor_ = position;
    if (position >= from)
        PlayForward(from, position);
    else
        PlayBackward(from, position);
}

void SequenceCore::PlayForward(double from, double to) {
    for (const Child& child : children_) {
        // A child ahead of the playhead is left unstarted, so that it reads its start value when
        // its turn comes. One that has already run is still sought, and the clamp in SeekChild
        // holds it at its start.
        if (to < child.start && !child.core->HasStarted())
            continue;
        SeekChild(child, to);
        if (!IsActive())
            return;
    }
    for (const TimedCallback& timed : timedCallbacks_) {
        // Open at from and closed at to, so a callback that falls exactly on a frame's position
        // fires in that frame and not again in the next.
        if (from < timed.time && timed.time <= to) {
            timed.callback();
            if (!IsActive())
                return;
        }
    }
}

void SequenceCore::PlayBackward(double from, double to) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (!it->core->HasStarted())
            continue;
        SeekChild(*it, to);
        if (!IsActive())
            return;
    }
    for (auto it = timedCallbacks_.rbegin(); it != timedCallbacks_.rend(); ++it) {
        // The bounds mirror the forward ones: with a callback at 2 in a sequence of 2, the way
        // back starts from 2 and does not fire it a second time.
        if (to <= it->time && it->time < from) {
            it->callback();
            if (!IsActive())
                return;
        }
    }
}

void SequenceCore::SeekChild(const Child& child, double position) {
    child.core->Seek(std::clamp(position - child.start, 0.0, child.length));
}

void SequenceCore::RewindChildren() {
    // Last to first, so the earliest start value is written last: if one child moves 0 to 1 and
    // the next 1 to 2, the value goes to 1 and then to 0.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (it->core->HasStarted())
            it->core->Seek(0.0);
        if (!IsActive())
            return;
    }
}

void SequenceCore::OnPassBegin(std::int64_t loop, bool backward) {
    if (backward) {
        cursor_ = duration_;
        return;
    }
    bool fresh = loop == 0 || settings.loopType == LoopType::Restart;
    if (loop > 0 && fresh)
        RewindChildren();
    // After a yoyo's way back, time zero was already passed on the way in.
    cursor_ = fresh ? -1.0 : 0.0;
}

// A child counts as completed only when the sequence completed and the child got to its own end.
void SequenceCore::OnEnd(bool completed) {
    for (const Child& child : children_)
        child.core->End(completed && child.core->HasReachedEnd());
}

}  // namespace engine::detail
