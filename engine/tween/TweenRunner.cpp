#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct RunnerState {
    // Room for a busy scene's tweens at once (each counter's shakes and flashes, every
    // floating text's fade), so that the busiest frame so far grows no list.
    static constexpr std::size_t kReserved = 256;
    RunnerState() { tweens.reserve(kReserved); }
    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    bool ticking = false;
};

RunnerState& State() {
    static RunnerState state;
    return state;
}

bool IsTopLevel(const detail::TweenCore& tween) {
    return tween.IsActive() && !tween.IsNested();
}

void KillAfterError(detail::TweenCore& tween) {
    try {
        tween.Kill();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween OnKill failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween OnKill failed.");
    }
}

// A throwing callback or setter ends its own tween and nothing else.
void AdvanceSafely(detail::TweenCore& tween, double dt) {
    try {
        tween.Advance(dt);
    } catch (const OperationCanceledException&) {
        KillAfterError(tween);
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween stopped by an exception: ") + e.what());
        KillAfterError(tween);
    } catch (...) {
        Log::Error("Tween stopped by an unknown exception.");
        KillAfterError(tween);
    }
}

void RemoveFinished(RunnerState& state) {
    std::erase_if(state.tweens, [](const auto& tween) { return !IsTopLevel(*tween); });
}

}  // namespace

void TweenRunner::Tick() {
    RunnerState& state = State();
    if (!DEEPDROP_ASSERT(!state.ticking,
                         "TweenRunner::Tick was called from a tween's callback; the engine "
                         "ticks it once per frame"))
        return;
    state.ticking = true;
    const double scaled = Time::DeltaTime();
    const double real = Time::UnscaledDeltaTime();
    // Nothing leaves the list while we walk it; new tweens join at the back and wait
    // for the next frame. The list may grow, so index rather than iterate.
    const std::size_t count = state.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenCore& tween = *state.tweens[i];
        if (!IsTopLevel(tween))
            continue;
        double dt = tween.settings.unscaled ? real : scaled;
        AdvanceSafely(tween, dt * tween.settings.timeScale);
    }
    state.ticking = false;
    RemoveFinished(state);
}

void TweenRunner::KillAll() {
    RunnerState& state = State();
    // OnKill callbacks may start new tweens; a few passes catch those too.
    constexpr int kMaxPasses = 8;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        std::vector<std::shared_ptr<detail::TweenCore>> doomed;
        if (state.ticking)
            doomed = state.tweens;
        else
            doomed.swap(state.tweens);
        bool killedAny = false;
        for (const auto& tween : doomed) {
            if (IsTopLevel(*tween)) {
                killedAny = true;
                KillAfterError(*tween);
            }
        }
        if (!killedAny)
            break;
    }
    // The next scene's tweens find their room again.
    state.tweens.reserve(RunnerState::kReserved);
}

int TweenRunner::ActiveCount() {
    const auto& tweens = State().tweens;
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(),
                                          [](const auto& tween) { return IsTopLevel(*tween); }));
}

namespace detail {
void Track(std::shared_ptr<TweenCore> tween) {
    State().tweens.push_back(std::move(tween));
}
}  // namespace detail

}  // namespace engine
