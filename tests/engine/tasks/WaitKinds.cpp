/*
 * Provides the waits that the parametrised tests run, one for each kind, and the object that runs
 * them. Waiter::WaitOnce picks the wait by kind, hands it the request's token and logs the outcome
 * under the text from Name. WaitSources supplies the subject and the unfinished task that two of
 * the kinds wait for.
 */
#include "WaitKinds.h"

namespace engine::testing {

namespace {
Task<int> NeverEnding(Subject<int>& values) {
    co_return co_await FirstValue(values);
}
}  // namespace

std::vector<WaitKind> AllWaitKinds() {
    // Written out by hand: a new kind has to be added here as well as in Name and WaitOnce, or the
    // tests that loop over this list will not cover it.
    return {WaitKind::Yield, WaitKind::NextFrame, WaitKind::ScaledDelay, WaitKind::RealtimeDelay,
            WaitKind::Until, WaitKind::While,     WaitKind::FirstValue,  WaitKind::Task};
}

std::string Name(WaitKind kind) {
    switch (kind) {
        case WaitKind::Yield:
            return "Yield";
        case WaitKind::NextFrame:
            return "NextFrame";
        case WaitKind::ScaledDelay:
            return "ScaledDelay";
        case WaitKind::RealtimeDelay:
            return "RealtimeDelay";
        case WaitKind::Until:
            return "WaitUntil";
        case WaitKind::While:
            return "WaitWhile";
        case WaitKind::FirstValue:
            return "FirstValue";
        case WaitKind::Task:
            return "Task";
    }
    return "?";
}

// The task starts listening to silence right here, which works because silence is declared before
// neverEnding and is already constructed.
WaitSources::WaitSources() : neverEnding(NeverEnding(silence)) {}

Waiter::Waiter(std::vector<std::string>& log, Lifetime lifetime) : log_(log), lifetime_(lifetime) {}

Waiter::~Waiter() {
    // The order matters: cancelling resumes waiting coroutines inside this call, while alive_ is
    // still true. With the flag cleared first they would log " after death".
    destroy_.Cancel();
    alive_ = false;
}

CancellationToken Waiter::GetCancellationTokenOnDestroy() const {
    return lifetime_ == Lifetime::Mortal ? destroy_.Token() : CancellationToken::None();
}

Task<> Waiter::WaitOnce(WaitRequest request, WaitSources& sources) {
    const CancellationToken token = request.token;
    const std::string name = Name(request.kind);
    try {
        switch (request.kind) {
            case WaitKind::Yield:
                co_await Yield(token);
                break;
            case WaitKind::NextFrame:
                co_await NextFrame(token);
                break;
            case WaitKind::ScaledDelay:
                // Far longer than the time the tests let pass, so these delays end by cancellation
                // or Shutdown.
                co_await Delay(1000.0, DelayType::Scaled, token);
                break;
            case WaitKind::RealtimeDelay:
                co_await Delay(1000.0, DelayType::Realtime, token);
                break;
            case WaitKind::Until:
                // This condition and the one for While never let the wait finish, which leaves
                // cancellation as the way to end it.
                co_await WaitUntil([] { return false; }, token);
                break;
            case WaitKind::While:
                co_await WaitWhile([] { return true; }, token);
                break;
            case WaitKind::FirstValue:
                co_await FirstValue(sources.values, token);
                break;
            case WaitKind::Task:
                co_await sources.neverEnding.WithCancellation(token);
                break;
        }
    } catch (const OperationCanceledException&) {
        log_.push_back(name + " canceled" + (alive_ ? "" : " after death"));
        // Rethrowing makes the task Canceled; swallowing the exception here would go on to log
        // "ended" and report success.
        throw;
    }
    log_.push_back(name + " ended");
}

}  // namespace engine::testing
