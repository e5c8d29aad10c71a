#pragma once
// One entry per kind of wait, for the rules that must hold for all of them, and a
// waiter object that runs one wait of a chosen kind as a member coroutine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Coroutines.h"

namespace engine::testing {

enum class WaitKind {
    Yield,
    NextFrame,
    ScaledDelay,
    RealtimeDelay,
    Until,
    While,
    FirstValue,
    Task
};

std::vector<WaitKind> AllWaitKinds();
std::string Name(WaitKind kind);
// Names the cases of a test parametrised by WaitKind.
inline std::string WaitKindName(const ::testing::TestParamInfo<WaitKind>& param) {
    return Name(param.param);
}

// What the waits listen to. Apart from Yield and NextFrame, which end at a later Tick,
// no wait ends on its own.
struct WaitSources {
    WaitSources();
    Subject<int> values;    // what FirstValue waits for; fired only by tests
    Subject<int> silence;   // never fires
    Task<int> neverEnding;  // waits for silence
};

// The token travels in a struct on purpose: a CancellationToken *parameter* would be
// adopted as the task's lifetime and hide whether the wait honours its own token.
struct WaitRequest {
    WaitKind kind;
    CancellationToken token;
};

// A LifetimeOwner whose destroy token is cancelled in its destructor, while it still
// exists, as the engine's objects do. An immortal waiter has no destroy token, so only
// a request's own token can end its waits.
class Waiter : public LifetimeOwner {
  public:
    enum class Lifetime { Mortal, Immortal };
    Waiter(std::vector<std::string>& log, Lifetime lifetime);
    ~Waiter() override;
    CancellationToken GetCancellationTokenOnDestroy() const override;
    void BeginDestroy() { destroy_.Cancel(); }

    // Logs "<kind> ended", or "<kind> canceled" (with " after death" if the waiter was
    // already gone), and lets cancellation escape so the task ends Canceled.
    Task<> WaitOnce(WaitRequest request, WaitSources& sources);

  private:
    std::vector<std::string>& log_;
    Lifetime lifetime_;
    bool alive_ = true;
    CancellationTokenSource destroy_;
};

}  // namespace engine::testing
