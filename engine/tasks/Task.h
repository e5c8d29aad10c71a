#pragma once
// Task<T>: the game's coroutine type.
//
//   Task<> Blink(CancellationToken token);       // a coroutine: co_await inside
//   Blink(token).Forget();                       // start it and let it run
//   int n = co_await CountGems();                // or await it from another task
//
// Starting: a task starts EAGERLY. Calling the coroutine runs its body at once, up to
// its first wait that really suspends; code before that has run when the call returns.
//
// Awaiting: `co_await task` continues at once if the task has ended, else when it ends.
// The task's value is handed over (moved), its failure rethrown. Await a task once: a
// second awaiter while the first waits is a broken contract (see engine/core/Assert.h;
// a release build fails the second awaiter with std::logic_error).
// `co_await task.WithCancellation(token)` also ends when the token is cancelled; the
// awaited task then keeps running on its own.
// The handle is only read when the wait starts: the awaiter then holds the awaited
// task's frame itself, so the handle may be dropped, moved or reassigned to another
// task while it is awaited, and the awaiter still gets the outcome of the task it
// started waiting for. The frame is freed when the last of handle and awaiter lets go.
//
// Handles: Task is a move-only handle. Dropping the handle of a running task does not
// stop it: the task runs on ("detached") and frees itself when it ends. Every
// unfinished frame is also known to the TaskScheduler, whose Shutdown() destroys them.
// A failure nobody awaited is logged with Log::Error when a detached task ends;
// cancellation is never logged. Forget() detaches explicitly and says so in the code.
//
// Cancellation: every wait (Yield, NextFrame, Delay, WaitUntil, WaitWhile, FirstValue,
// awaiting a task) takes an optional CancellationToken. Cancelling it resumes the
// coroutine right away, inside CancellationTokenSource::Cancel(), by throwing
// OperationCanceledException from the co_await. A token that is already cancelled
// throws at once, even from a wait that would not have suspended. A task whose body
// lets OperationCanceledException escape ends Canceled, not Faulted.
// Cancel() never throws into the code that cancels (see Cancellation.h), and a token
// keeps a linked source's links alive: a task may hold the token of a linked source
// that is dropped before the task ends, and still be cancelled through it.
//
// Lifetimes: no coroutine ever resumes into a destroyed object. A task adopts the
// lifetime of
//   - the object it is a member function of, if that object is a LifetimeOwner,
//   - any LifetimeOwner it takes by reference or value, and
//   - any CancellationToken it takes as a parameter.
// Every wait in that task then also ends with OperationCanceledException when one of
// those tokens is cancelled, even a wait given no token of its own. Since destroy
// tokens are cancelled while their object still exists, the task unwinds (runs its
// catch blocks and destructors) while `this` is still valid, and never runs again.
// Pointers are not adopted: a task that takes `Enemy*` must pass a token itself.
// A task that has ended stops watching its lifetimes at once, so a handle kept for its
// result leaves nothing registered on them.
//
// Pitfalls (g++ 12 and coroutines in general):
//   - A lambda coroutine's captures live in the closure, not in the frame. Once the
//     closure is gone (a temporary lambda, called on the spot) the task reads freed
//     memory after its first wait. Pass what it needs as parameters instead:
//       [](Enemy& e, int hits) -> Task<> { ... }(enemy, 3).Forget();
//   - Likewise, reference parameters must outlive the task.
//   - g++ 12.2 miscompiles a lambda expression written inside a co_await expression
//     when its captures have destructors (std::string, shared_ptr, std::function,
//     CancellationToken, ...): they are destroyed twice (a double free under ASan),
//     however the callee takes the lambda. Capture only references, pointers and plain
//     values there, or name the lambda first:
//       co_await WaitUntil([&door] { return door.IsOpen(); });          // fine
//       auto done = [name = std::string("gate")] { return Opened(name); };
//       co_await WaitUntil(done);                                       // fine
//       co_await WaitUntil([name = std::string("gate")] { ... });       // double free
//   - Never co_await inside a catch block (the language forbids it); set a flag in the
//     catch and wait after it.
//   - Main thread only: nothing here is thread-safe.

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Cancellation.h"
#include "engine/tasks/TaskPromise.h"
#include "engine/tasks/Wait.h"

namespace engine {

template <typename T = void>
class Task;

namespace detail {

template <typename T>
class Promise final : public PromiseBase {
  public:
    // Sees the coroutine's parameters (and, for a member, its object first).
    template <typename... Parameters>
    Promise(Parameters&... parameters) {
        (AdoptFrom(parameters), ...);
    }
    Task<T> get_return_object();
    template <typename U = T>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
        MarkSucceeded();
    }
    T TakeValue() { return std::move(*value_); }

  private:
    std::optional<T> value_;
};

template <>
class Promise<void> final : public PromiseBase {
  public:
    template <typename... Parameters>
    Promise(Parameters&... parameters) {
        (AdoptFrom(parameters), ...);
    }
    Task<void> get_return_object();
    void return_void() { MarkSucceeded(); }
    void TakeValue() {}
};

// Awaits a task held by reference (`co_await task`) or owned (`co_await MakeTask()`).
// The handle is read only when the wait starts: from then on the awaiter holds the
// awaited frame itself and takes the outcome from it, whatever happens to the handle.
template <typename T, typename TaskRef>
class TaskAwaiter final : public WaitBase {
  public:
    TaskAwaiter(TaskRef task, CancellationToken token)
        : WaitBase(std::move(token)), task_(std::forward<TaskRef>(task)) {}
    ~TaskAwaiter() override {
        StopListening();
        LetGo();
    }

    T await_resume();

  private:
    void StartListening() override;
    void StopListening() override;
    // The frame is being destroyed (scheduler shutdown): it must not be touched again.
    void OnSourceGone() override { held_ = nullptr; }
    void LetGo() {
        if (auto* held = std::exchange(held_, nullptr))
            held->Release();
    }

    TaskRef task_;
    Promise<T>* held_ = nullptr;
    bool hadFrame_ = false;
    // For a handle without a frame: its status when the wait started.
    TaskStatus framelessStatus_ = TaskStatus::Succeeded;
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task : public detail::TaskHandleBase {
  public:
    using promise_type = detail::Promise<T>;

    // A task that has already succeeded (only useful for Task<void>).
    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;

    // Status(), IsCompleted() and Forget() come from TaskHandleBase.

    // The value of a task that succeeded (moved out: take it once). Rethrows the failure
    // of a task that faulted; throws OperationCanceledException for one that was
    // canceled. May be called once the task has ended, on a handle that has a result:
    // while it runs, or on an empty Task<T>, it is a broken contract (a release build
    // throws std::logic_error).
    T Result();

    auto operator co_await() & { return detail::TaskAwaiter<T, Task&>(*this, {}); }
    auto operator co_await() && { return detail::TaskAwaiter<T, Task>(std::move(*this), {}); }
    auto WithCancellation(CancellationToken token) & {
        return detail::TaskAwaiter<T, Task&>(*this, std::move(token));
    }
    auto WithCancellation(CancellationToken token) && {
        return detail::TaskAwaiter<T, Task>(std::move(*this), std::move(token));
    }

  private:
    friend promise_type;
    template <typename, typename>
    friend class detail::TaskAwaiter;
    explicit Task(promise_type* promise) : TaskHandleBase(promise) {}
};

// --- implementation ---

template <typename T>
T Task<T>::Result() {
    if (!promise_) {
        if (status_ == TaskStatus::Canceled)
            throw OperationCanceledException();
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            DEEPDROP_ASSERT(false, "Task::Result: this task handle has no result");
            throw std::logic_error("This task handle has no result.");
        }
    }
    if (!DEEPDROP_ASSERT(promise_->IsParked() || promise_->Status() != TaskStatus::Running,
                         "Task::Result: the task is still running; await it instead"))
        throw std::logic_error("The task is still running.");
    promise_->RethrowIfFailed();
    return static_cast<promise_type*>(promise_)->TakeValue();
}

namespace detail {

template <typename T>
Task<T> Promise<T>::get_return_object() {
    SetFrame(std::coroutine_handle<Promise>::from_promise(*this));
    return Task<T>(this);
}

inline Task<void> Promise<void>::get_return_object() {
    SetFrame(std::coroutine_handle<Promise>::from_promise(*this));
    return Task<void>(this);
}

template <typename T, typename TaskRef>
void TaskAwaiter<T, TaskRef>::StartListening() {
    held_ = static_cast<Promise<T>*>(task_.promise_);
    hadFrame_ = held_ != nullptr;
    if (!held_) {
        framelessStatus_ = task_.status_;
        Complete();
        return;
    }
    held_->Retain();
    if (held_->Status() != TaskStatus::Running) {
        Complete();
    } else if (!DEEPDROP_ASSERT(held_->Continuation() == nullptr,
                                "co_await: the task is already being awaited; await a task once")) {
        Fail(std::make_exception_ptr(std::logic_error("The task is already being awaited.")));
    } else {
        held_->SetContinuation(this);
    }
}

template <typename T, typename TaskRef>
void TaskAwaiter<T, TaskRef>::StopListening() {
    if (held_ && held_->Continuation() == this)
        held_->SetContinuation(nullptr);
}

template <typename T, typename TaskRef>
T TaskAwaiter<T, TaskRef>::await_resume() {
    // Let go of the frame on the way out, after the value has been taken from it.
    struct LetGoOnExit {
        TaskAwaiter& awaiter;
        ~LetGoOnExit() { awaiter.LetGo(); }
    } letGo{*this};
    RethrowIfEnded();
    if (held_) {
        held_->RethrowIfFailed();
        return held_->TakeValue();
    }
    // Either there never was a frame, or the scheduler destroyed it meanwhile.
    if (hadFrame_ || framelessStatus_ == TaskStatus::Canceled)
        throw OperationCanceledException();
    if constexpr (!std::is_void_v<T>) {
        DEEPDROP_ASSERT(false, "co_await: this task handle has no result");
        throw std::logic_error("This task handle has no result.");
    }
}

}  // namespace detail
}  // namespace engine
