#pragma once
// The one owner of the engine's time scale. Several slowdowns may be in force at once;
// the engine runs at the slowest of them times a global rate (the rate pauses the game
// while a panel or a tutorial message is open).
//
// A hit stop is a slowdown that lasts a fixed real time, then runs its action. Its timer
// starts at speed 1 and follows later writes of TimeScaleRate: a rate of 0 freezes the
// countdown of the hit stops already running, a hit stop begun during the pause still
// counts down in real time.
//
// Everything here runs on the main thread. Actions may start further hit stops.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/tween/Tween.h"
#include "game/kit/MonoSingleton.h"
#include "game/time/TimeState.h"

namespace Scripts::Player {

class TimeScaleManager : public VelmoraKit::Common::MonoSingleton<TimeScaleManager> {
  public:
    // The engine's time scale right now.
    float BeginScale() const;
    float TimeScaleRate() const { return _timeScaleRate; }
    // Negative or non-finite rates are refused with a warning.
    void SetTimeScaleRate(float rate);

    // A named slowdown that stays until removed; adding the key again replaces its scale.
    void AddTimeScale(const std::string& key, float timeScale);
    void RemoveTimeScale(const std::string& key);

    // Slows the game to `timeScale` at once for `duration` real seconds, then runs
    // `onComplete` (may be empty). A negative or non-finite scale counts as 0 (with a
    // warning); a negative duration as 0.
    void HitStop(float duration, float timeScale, TimeStateCallback onComplete = {});

    // Slowdowns in force (hit stops and named ones).
    std::size_t ActiveStateCount() const { return _timeStates.Count(); }
    std::size_t RunningHitStopCount() const { return _doHitStops.size(); }

  protected:
    void InstanceInit() override;
    void OnDestroy() override;

  private:
    struct HitStopTimer {
        engine::Tween tween;
        TimeStateHandle state;
    };

    void UpdateTimeStates();
    TimeStateHandle& KeyState(const std::string& key);
    void FinishHitStop(const TimeStateHandle& state);

    engine::ReactiveCollection<TimeStateHandle> _timeStates;
    std::map<std::string, TimeStateHandle> _timeKeys;
    engine::CompositeDisposable _handler;
    std::vector<HitStopTimer> _doHitStops;
    float _timeScaleRate = 1;
    bool _handlerAttached = false;
};

}  // namespace Scripts::Player
