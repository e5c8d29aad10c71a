/*
 * Carries the calls on a tween handle over to the core it watches. Setters, Pause and Play go
 * through Modify, which skips a core that is gone or over; settings that change length or clock
 * take ModifyTiming first, which turns down a tween already in a sequence. The other calls lock
 * the core themselves, and the state queries answer false or 0 when it is gone.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

template <class Change>
Tween& Tween::Modify(Change&& change) {
    // The locked pointer lives until the change has run, so the core cannot be freed halfway
    // through it.
    if (auto core = Core(); core && core->IsActive())
        change(*core);
    return *this;
}

template <class Change>
Tween& Tween::ModifyTiming(const char* setting, Change&& change) {
    auto core = Core();
    if (core && core->IsActive() && core->IsNested()) {
        Log::Warning(std::string(setting) +
                     " on a tween inside a sequence is ignored: the sequence has measured it "
                     "already. Set it before the tween joins.");
        return *this;
    }
    return Modify(std::forward<Change>(change));
}

Tween& Tween::SetEase(Ease ease) {
    // PropertyTween reads the ease at each render, so a change in mid-flight shows at the next one
    // and may make the value jump.
    return Modify([&](detail::TweenCore& c) { c.settings.ease = ease; });
}
Tween& Tween::SetDelay(float seconds) {
    return ModifyTiming("SetDelay",
                        [&](detail::TweenCore& c) { c.settings.delay = std::max(0.0f, seconds); });
}
Tween& Tween::SetLoops(int count, LoopType type) {
    return ModifyTiming("SetLoops", [&](detail::TweenCore& c) {
        // -5 becomes -1, 0 becomes 1 and 3 stays 3, so the core sees either -1 or a count of at
        // least 1.
        c.settings.loops = count < 0 ? -1 : std::max(1, count);
        c.settings.loopType = type;
    });
}
Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    return ModifyTiming("SetUpdate",
                        [&](detail::TweenCore& c) { c.settings.unscaled = isIndependentUpdate; });
}
Tween& Tween::SetTimeScale(float scale) {
    return ModifyTiming("SetTimeScale", [&](detail::TweenCore& c) {
        c.settings.timeScale = std::max(0.0f, scale);
    });
}
Tween& Tween::SetRelative(bool relative) {
    // ValueTween looks at this flag in OnStartValue, so it has to be set before the tween starts.
    return Modify([&](detail::TweenCore& c) { c.SetRelative(relative); });
}
Tween& Tween::SetLink(const LifetimeOwner& owner) {
    return SetLink(owner.GetCancellationTokenOnDestroy());
}
Tween& Tween::SetLink(const CancellationToken& token) {
    return Modify([&](detail::TweenCore& c) { c.SetLink(token); });
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    // On a dead tween the lambda does not run, and the callback is dropped without being stored.
    return Modify([&](detail::TweenCore& c) { c.callbacks.onUpdate.Set(std::move(callback)); });
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
    return Modify(
        [&](detail::TweenCore& c) { c.callbacks.onStepComplete.Set(std::move(callback)); });
}
Tween& Tween::OnComplete(TweenCallback callback) {
    return Modify([&](detail::TweenCore& c) { c.callbacks.onComplete.Set(std::move(callback)); });
}
Tween& Tween::OnKill(TweenCallback callback) {
    return Modify([&](detail::TweenCore& c) { c.callbacks.onKill.Set(std::move(callback)); });
}
bool Tween::AddFinishedListener(TweenListener listener) {
    auto core = Core();
    return core && core->AddFinishedListener(std::move(listener));
}

void Tween::Complete() {
    // The local reference keeps the tween alive through its own callbacks.
    if (auto core = Core())
        core->Complete();
}
void Tween::Kill(bool complete) {
    auto core = Core();
    if (!core)
        return;
    // A tween inside a sequence is killed without completing even when complete is true, since the
    // sequence decides its position.
    if (complete && !core->IsNested())
        core->Complete();
    else
        core->Kill();
}
void Tween::Pause() {
    Modify([](detail::TweenCore& c) { c.SetPlaying(false); });
}
void Tween::Play() {
    Modify([](detail::TweenCore& c) { c.SetPlaying(true); });
}

bool Tween::IsActive() const {
    auto core = Core();
    return core && core->IsActive();
}
bool Tween::IsPlaying() const {
    auto core = Core();
    return core && core->IsPlaying();
}
float Tween::TimeScale() const {
    auto core = Core();
    // Only the lock is checked here: a core that is over but still referenced elsewhere reports
    // its own scale, not 0.
    return core ? core->settings.timeScale : 0.0f;
}
float Tween::Duration() const {
    auto core = Core();
    return core ? static_cast<float>(core->LoopDuration()) : 0.0f;
}

}  // namespace engine
