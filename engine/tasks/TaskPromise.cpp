/*
 * Carries a task's coroutine frame from construction to destruction and keeps the frame and its
 * handle pointing at each other. Finish() parks the frame at its end and passes control to the
 * awaiting task. After that the frame is destroyed by whichever comes last: the finish itself, the
 * handle letting go, or the last holder's Release(). Cancelling an adopted token reaches the
 * coroutine through the wait it is suspended in.
 */
#include "engine/tasks/TaskPromise.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Wait.h"

namespace engine::detail {

namespace {
std::string DescribeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "A task failed with an exception that is not a std::exception.";
    }
}
}  // namespace

PromiseBase::PromiseBase() {
    AddPendingFrame(*this);
}

PromiseBase::~PromiseBase() {
    RemovePendingFrame(*this);
    // A frame destroyed before it finished, as by Shutdown(), still has status Running; its handle
    // is told Canceled instead.
    if (owner_)
        owner_->OnFrameDestroyed(status_ == TaskStatus::Running ? TaskStatus::Canceled : status_);
    if (continuation_)
        continuation_->OnSourceGone();
    if (lifetimeHook_)
        lifetimeHook_->promise = nullptr;
}

void PromiseBase::unhandled_exception() noexcept {
    failure_ = std::current_exception();
    try {
        // The coroutine calls this from inside its own handler, so a bare throw raises the same
        // exception again, just to sort it by type.
        throw;
    } catch (const OperationCanceledException&) {
        status_ = TaskStatus::Canceled;
    } catch (...) {
        status_ = TaskStatus::Faulted;
    }
}

void PromiseBase::RethrowIfFailed() {
    observed_ = true;
    if (failure_)
        std::rethrow_exception(failure_);
}

std::coroutine_handle<> PromiseBase::Finish() noexcept {
    parked_ = true;
    RemovePendingFrame(*this);
    // A finished task waits for nothing: let go of the lifetimes it watched, so that a
    // handle kept for its result leaves nothing registered on them.
    StopWatchingLifetime();
    std::coroutine_handle<> resumeNext = std::noop_coroutine();
    // Clearing the link keeps the destructor from reporting OnSourceGone() to a wait that is
    // already over.
    if (WaitBase* awaiting = std::exchange(continuation_, nullptr))
        resumeNext = awaiting->HandOver();
    // May destroy this very frame, for example when the handle was dropped and nobody holds it, so
    // only the local resumeNext is used afterwards.
    DestroyIfUnneeded();
    return resumeNext;
}

void PromiseBase::ReleaseOwner() {
    owner_ = nullptr;
    DestroyIfUnneeded();
}

void PromiseBase::Release() {
    --holders_;
    DestroyIfUnneeded();
}

void PromiseBase::DestroyIfUnneeded() {
    if (parked_ && !owner_ && holders_ == 0) {
        ReportIfUnobserved();
        DestroyFrame();
    }
}

void PromiseBase::ReportIfUnobserved() noexcept {
    if (status_ == TaskStatus::Faulted && !observed_)
        Log::Error(DescribeFailure(failure_));
}

void PromiseBase::Adopt(const CancellationToken& token) {
    if (token.CanBeCanceled() &&
        std::find(lifetime_.begin(), lifetime_.end(), token) == lifetime_.end())
        lifetime_.push_back(token);
}

bool PromiseBase::LifetimeCancelled() const {
    return std::any_of(lifetime_.begin(), lifetime_.end(),
                       [](const CancellationToken& t) { return t.IsCancellationRequested(); });
}

void PromiseBase::EnterWait(WaitBase& wait) {
    currentWait_ = &wait;
    WatchLifetime();
}

void PromiseBase::LeaveWait(WaitBase& wait) {
    if (currentWait_ == &wait)
        currentWait_ = nullptr;
}

// Registered once, at the first wait, rather than per wait: a coroutine looping on
// Yield() would otherwise register and unregister every frame.
void PromiseBase::WatchLifetime() {
    if (lifetimeHook_ || lifetime_.empty())
        return;
    lifetimeHook_ =
        std::allocate_shared<LifetimeHook>(SmallBlockAllocator<LifetimeHook>{}, LifetimeHook{this});
    for (const auto& token : lifetime_) {
        lifetimeRegistrations_.push_back(token.Register([hook = lifetimeHook_] {
            if (hook->promise)
                hook->promise->OnLifetimeCanceled();
        }));
    }
}

void PromiseBase::StopWatchingLifetime() noexcept {
    // Emptying the hook first makes a callback that still runs do nothing.
    if (lifetimeHook_)
        lifetimeHook_->promise = nullptr;
    lifetimeRegistrations_.clear();
}

void PromiseBase::OnLifetimeCanceled() {
    // With no current wait there is nothing to end here; the next Suspend() finds the token
    // through LifetimeCancelled().
    if (currentWait_)
        currentWait_->Cancel();
}

TaskHandleBase& TaskHandleBase::operator=(TaskHandleBase&& other) noexcept {
    if (this != &other) {
        Forget();
        TakeFrom(other);
    }
    return *this;
}

void TaskHandleBase::TakeFrom(TaskHandleBase& other) noexcept {
    // The frame keeps a raw pointer to its handle, so a move must point it at the new address.
    promise_ = std::exchange(other.promise_, nullptr);
    status_ = other.status_;
    if (promise_)
        promise_->SetOwner(this);
}

void TaskHandleBase::Forget() {
    if (!promise_)
        return;
    // Pointer and status are settled before ReleaseOwner(), which may destroy the frame.
    PromiseBase* promise = std::exchange(promise_, nullptr);
    status_ = promise->Status();
    promise->ReleaseOwner();
}

void TaskHandleBase::OnFrameDestroyed(TaskStatus finalStatus) {
    promise_ = nullptr;
    status_ = finalStatus;
}

}  // namespace engine::detail
