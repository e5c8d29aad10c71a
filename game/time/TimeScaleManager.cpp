#include "game/time/TimeScaleManager.h"

#include "engine/core/SmallBlocks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"

namespace Scripts::Player {

namespace {

bool IsUsableScale(float scale) {
    return std::isfinite(scale) && scale >= 0;
}

}  // namespace

float TimeScaleManager::BeginScale() const {
    return engine::Time::TimeScale();
}

void TimeScaleManager::InstanceInit() {
    if (_handlerAttached)
        return;
    _handlerAttached = true;
    // Every break starts a hit stop and a burst of breaks runs many at once: room for a
    // burst up front, so that one does not grow the lists in the middle of play.
    constexpr std::size_t kHitStopsAtOnce = 64;
    _timeStates.Reserve(kHitStopsAtOnce);
    _doHitStops.reserve(kHitStopsAtOnce);
    auto recompute = [this](const auto&) { UpdateTimeStates(); };
    _timeStates.ObserveAdd().Subscribe(recompute).AddTo(_handler);
    _timeStates.ObserveRemove().Subscribe(recompute).AddTo(_handler);
    _timeStates.ObserveReplace().Subscribe(recompute).AddTo(_handler);
    _timeStates.ObserveReset().Subscribe(recompute).AddTo(_handler);
}

void TimeScaleManager::OnDestroy() {
    _handler.Dispose();
    // The hit-stop timers die with this object; without this the next scene would
    // start slowed down by a hit stop that can no longer end.
    engine::Time::SetTimeScale(1);
}

void TimeScaleManager::SetTimeScaleRate(float rate) {
    if (!IsUsableScale(rate)) {
        engine::Log::Warning("TimeScaleRate refused: " + std::to_string(rate));
        return;
    }
    _timeScaleRate = rate;
    for (HitStopTimer& timer : _doHitStops)
        timer.tween.SetTimeScale(rate);
    UpdateTimeStates();
}

void TimeScaleManager::UpdateTimeStates() {
    float slowest = 1;
    bool any = false;
    for (const TimeStateHandle& state : _timeStates) {
        slowest = any ? std::min(slowest, state->TimeScale) : state->TimeScale;
        any = true;
    }
    engine::Time::SetTimeScale(any ? slowest * _timeScaleRate : _timeScaleRate);
}

TimeStateHandle& TimeScaleManager::KeyState(const std::string& key) {
    TimeStateHandle& state = _timeKeys[key];
    if (!state)
        state = std::make_shared<TimeState>(0.0f, nullptr);
    return state;
}

void TimeScaleManager::AddTimeScale(const std::string& key, float timeScale) {
    TimeStateHandle& state = KeyState(key);
    state->TimeScale = IsUsableScale(timeScale) ? timeScale : 0.0f;
    const bool present =
        std::find(_timeStates.begin(), _timeStates.end(), state) != _timeStates.end();
    if (present)
        UpdateTimeStates();
    else
        _timeStates.Add(state);
}

void TimeScaleManager::RemoveTimeScale(const std::string& key) {
    _timeStates.Remove(KeyState(key));
}

void TimeScaleManager::HitStop(float duration, float timeScale, TimeStateCallback onComplete) {
    if (!IsUsableScale(timeScale)) {
        engine::Log::Warning("HitStop time scale " + std::to_string(timeScale) +
                             " is not usable; 0 is used instead");
        timeScale = 0;
    }
    if (!(duration > 0))
        duration = 0;
    // From the small blocks: every break makes one.
    auto state = std::allocate_shared<TimeState>(engine::SmallBlockAllocator<TimeState>{},
                                                 timeScale, std::move(onComplete));
    _timeStates.Add(state);
    engine::Tween timer = engine::DelayedCall(*this, duration, [this, state] {
                              FinishHitStop(state);
                          }).SetUpdate(true);
    _doHitStops.push_back({timer, state});
}

void TimeScaleManager::FinishHitStop(const TimeStateHandle& state) {
    // The action may start new hit stops, so the timer list is searched afterwards.
    if (state->OnComplete)
        state->OnComplete();
    _timeStates.Remove(state);
    std::erase_if(_doHitStops, [&](const HitStopTimer& timer) { return timer.state == state; });
}

}  // namespace Scripts::Player
