/*
 * Takes a wait from its start to exactly one outcome, which RethrowIfEnded() later turns into an
 * exception or a normal return. Completion, failure and cancellation all meet in Conclude(), where
 * the first caller wins and later ones change nothing.
 */
#include "engine/tasks/Wait.h"

#include <utility>

namespace engine::detail {

bool WaitBase::Suspend(std::coroutine_handle<> coroutine, PromiseBase* promise) {
    coroutine_ = coroutine;
    promise_ = promise;
    if (token_.IsCancellationRequested() || (promise_ && promise_->LifetimeCancelled())) {
        Conclude(Outcome::Canceled, nullptr);
        return false;
    }
    // In this phase an outcome is only recorded: resuming a coroutine still inside await_suspend
    // would be wrong, so Suspend() returns false instead.
    phase_ = Phase::Starting;
    try {
        StartListening();
    } catch (...) {
        Fail(std::current_exception());
    }
    if (phase_ != Phase::Over)
        ArmTokens();  // a token cancelled by the source just now ends the wait here
    if (phase_ == Phase::Over) {
        // Conclude() cleans up only after a real suspension, so a wait that ended while starting
        // is cleaned up here.
        StopListening();
        DisarmTokens();
        return false;
    }
    phase_ = Phase::Suspended;
    return true;
}

bool WaitBase::Conclude(Outcome outcome, std::exception_ptr failure) {
    if (phase_ == Phase::Over)
        return false;
    const bool suspended = phase_ == Phase::Suspended;
    // Set before the clean-up below, so that a second end arriving from there finds the wait over.
    phase_ = Phase::Over;
    outcome_ = outcome;
    failure_ = std::move(failure);
    if (suspended) {
        StopListening();
        DisarmTokens();
    }
    return suspended;
}

void WaitBase::End(Outcome outcome, std::exception_ptr failure) {
    // While starting, Suspend() sees the outcome and simply does not suspend.
    if (Conclude(outcome, std::move(failure)))
        coroutine_.resume();  // `this` may be gone after this line
}

std::coroutine_handle<> WaitBase::HandOver() {
    if (Conclude(Outcome::Completed, nullptr))
        return coroutine_;
    return std::noop_coroutine();
}

void WaitBase::RethrowIfEnded() const {
    if (outcome_ == Outcome::Canceled)
        throw OperationCanceledException();
    if (outcome_ == Outcome::Failed)
        std::rethrow_exception(failure_);
}

void WaitBase::ArmTokens() {
    armed_ = true;
    if (promise_)
        promise_->EnterWait(*this);
    if (token_.CanBeCanceled())
        registration_ = token_.Register([this] { Cancel(); });
}

void WaitBase::DisarmTokens() {
    // Conclude(), Suspend() and the destructor may each get here; the flag makes repeats harmless.
    if (!armed_)
        return;
    armed_ = false;
    if (promise_)
        promise_->LeaveWait(*this);
    registration_.Dispose();
}

}  // namespace engine::detail
