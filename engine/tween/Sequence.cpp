/*
 * Lets callers build a timeline by chaining calls on a handle. The building calls lock the weak
 * reference, work out a time in seconds and leave it to SequenceCore to accept or refuse the edit;
 * if the core is gone, they do nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

std::shared_ptr<detail::SequenceCore> Sequence::SequenceCore() const {
    // The unchecked cast holds because the only constructor that takes a core is private, and
    // Create passes it a SequenceCore.
    return std::static_pointer_cast<detail::SequenceCore>(Core());
}

Sequence Sequence::Create() {
    auto core = detail::MakeTweenCore<detail::SequenceCore>();
    // The handle keeps only a weak reference, so without Track the new core would die when this
    // function returns.
    detail::Track(core);
    return Sequence(core);
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto core = SequenceCore())
        core->Insert(core->LoopDuration(), tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Callbacks and intervals leave LastInsertTime alone, so a Join after AppendInterval still
    // lines up with the last tween.
    if (auto core = SequenceCore())
        core->Insert(core->LastInsertTime(), tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (auto core = SequenceCore())
        core->Insert(seconds, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto core = SequenceCore())
        core->Extend(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (auto core = SequenceCore())
        core->InsertCallback(core->LoopDuration(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
    if (auto core = SequenceCore())
        core->InsertCallback(seconds, std::move(callback));
    return *this;
}

}  // namespace engine
