#pragma once
// The machinery every wait shares. A wait lives in the waiting coroutine's frame (it is
// the awaiter). A concrete wait listens to one source (the scheduler, a stream, a task)
// and reports back with Complete() or Fail(); its token and the lifetime its coroutine
// adopted end it with Cancel(). Whichever comes first wins; the others are switched off
// before the coroutine resumes. If the frame is destroyed mid-wait, the wait's
// destructors stop listening and switch the tokens off.

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>

#include "engine/core/Cancellation.h"
#include "engine/tasks/TaskPromise.h"

namespace engine::detail {

class WaitBase {
  public:
    explicit WaitBase(CancellationToken token) : token_(std::move(token)) {}
    WaitBase(const WaitBase&) = delete;
    WaitBase& operator=(const WaitBase&) = delete;
    virtual ~WaitBase() { DisarmTokens(); }

    // Always goes through await_suspend: that is where the coroutine's lifetime is known.
    // Returning false from it continues the coroutine at once.
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> coroutine) {
        PromiseBase* promise = nullptr;
        if constexpr (std::is_base_of_v<PromiseBase, Promise>)
            promise = &coroutine.promise();
        return Suspend(coroutine, promise);
    }

    // Ends the wait with OperationCanceledException, resuming the coroutine now.
    void Cancel() { End(Outcome::Canceled, nullptr); }
    // Ends the wait normally and returns the coroutine to resume, for symmetric transfer.
    std::coroutine_handle<> HandOver();
    // The source is being destroyed and must not be touched any more.
    virtual void OnSourceGone() {}

  protected:
    // May end the wait at once (Complete/Fail); then the coroutine does not suspend.
    virtual void StartListening() = 0;
    // Must be safe to call more than once.
    virtual void StopListening() = 0;

    void Complete() { End(Outcome::Completed, nullptr); }
    void Fail(std::exception_ptr failure) { End(Outcome::Failed, std::move(failure)); }
    // For await_resume: throws the reason the wait did not complete normally.
    void RethrowIfEnded() const;

  private:
    enum class Phase { Idle, Starting, Suspended, Over };
    enum class Outcome { None, Completed, Failed, Canceled };

    bool Suspend(std::coroutine_handle<> coroutine, PromiseBase* promise);
    // Returns true when the coroutine was suspended and must now be resumed.
    bool Conclude(Outcome outcome, std::exception_ptr failure);
    void End(Outcome outcome, std::exception_ptr failure);
    void ArmTokens();
    void DisarmTokens();

    CancellationToken token_;
    std::coroutine_handle<> coroutine_;
    PromiseBase* promise_ = nullptr;
    Phase phase_ = Phase::Idle;
    Outcome outcome_ = Outcome::None;
    std::exception_ptr failure_;
    bool armed_ = false;
    // Its callback holds the bare wait: the registration goes with the wait (disarming
    // disposes it), and a registration disposed during the token's Cancel() is never
    // called, so the callback never finds the wait gone. No allocation per wait.
    CancellationRegistration registration_;
};

}  // namespace engine::detail
