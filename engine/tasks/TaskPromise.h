#pragma once
// The shared part of every task's coroutine frame: its status and failure, the handle
// that owns it (if any), the wait it is suspended in and the lifetime tokens it adopted.
// Game code uses Task<T>; this is what Task, the waits and the scheduler talk to.

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/SmallBlocks.h"
#include "engine/tasks/HookList.h"

namespace engine {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

class TaskScheduler;

namespace detail {

class WaitBase;
class TaskHandleBase;
struct FinalAwaiter;

// The ListHook links the frame into the scheduler's list of unfinished frames.
class PromiseBase : public ListHook {
  public:
    PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase();

    // --- coroutine protocol ---
    // Frames come from the small blocks: a hint search or a finger loop started after
    // every re-link takes a frame of the same size again and again.
    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
        FreeSmallBlock(frame, size);
    }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept;
    void unhandled_exception() noexcept;

    // --- state ---
    TaskStatus Status() const { return status_; }
    // Parked at its final suspend point: done, kept only for its handle to read.
    bool IsParked() const { return parked_; }
    // Rethrows the failure, if any, and counts it as seen (so it is not logged).
    void RethrowIfFailed();

    // --- lifetime adoption (see Task.h) ---
    template <typename Parameter>
    void AdoptFrom(Parameter& parameter);
    bool LifetimeCancelled() const;
    void EnterWait(WaitBase& wait);
    void LeaveWait(WaitBase& wait);

    // --- links to the handle and to the task awaiting this one ---
    void SetOwner(TaskHandleBase* owner) { owner_ = owner; }
    // The handle lets go: a parked frame is destroyed now, a running one on finishing.
    void ReleaseOwner();
    WaitBase* Continuation() const { return continuation_; }
    void SetContinuation(WaitBase* wait) { continuation_ = wait; }
    // An awaiter keeps the frame until it has read the outcome, so that the handle may
    // be dropped or reassigned meanwhile. The last of handle and holders frees a
    // finished frame.
    void Retain() { ++holders_; }
    void Release();

  protected:
    void SetFrame(std::coroutine_handle<> frame) { frame_ = frame; }
    void MarkSucceeded() { status_ = TaskStatus::Succeeded; }

  private:
    friend class engine::TaskScheduler;
    friend struct FinalAwaiter;
    struct LifetimeHook {
        PromiseBase* promise;
    };

    std::coroutine_handle<> Finish() noexcept;
    void DestroyFrame() { frame_.destroy(); }
    // Frees a finished frame once neither its handle nor an awaiter needs it.
    void DestroyIfUnneeded();
    void ReportIfUnobserved() noexcept;
    void Adopt(const CancellationToken& token);
    void WatchLifetime();
    void StopWatchingLifetime() noexcept;
    void OnLifetimeCanceled();

    std::coroutine_handle<> frame_;
    TaskStatus status_ = TaskStatus::Running;
    bool parked_ = false;
    bool observed_ = false;
    std::exception_ptr failure_;
    TaskHandleBase* owner_ = nullptr;
    int holders_ = 0;
    WaitBase* continuation_ = nullptr;
    WaitBase* currentWait_ = nullptr;
    std::vector<CancellationToken, SmallBlockAllocator<CancellationToken>> lifetime_;
    std::vector<CancellationRegistration, SmallBlockAllocator<CancellationRegistration>>
        lifetimeRegistrations_;
    // Cancel() may still run a callback whose registration was disposed during the
    // same Cancel(); the callback reaches the promise only through this hook, which
    // the promise clears when it dies.
    std::shared_ptr<LifetimeHook> lifetimeHook_;
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
        return frame.promise().Finish();
    }
    void await_resume() const noexcept {}
};

inline FinalAwaiter PromiseBase::final_suspend() const noexcept {
    return {};
}

template <typename Parameter>
void PromiseBase::AdoptFrom(Parameter& parameter) {
    using Type = std::remove_cvref_t<Parameter>;
    if constexpr (std::is_convertible_v<const Type*, const LifetimeOwner*>)
        Adopt(static_cast<const LifetimeOwner&>(parameter).GetCancellationTokenOnDestroy());
    else if constexpr (std::is_same_v<Type, CancellationToken>)
        Adopt(parameter);
}

// The move-only part of Task<T> that does not depend on T.
class TaskHandleBase {
  public:
    TaskStatus Status() const { return promise_ ? promise_->Status() : status_; }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    // Lets the task run on without a handle. A failure nobody has seen is logged with
    // Log::Error when the task ends (at once if it already has); cancellation is not.
    // Dropping a handle does the same.
    void Forget();

  protected:
    TaskHandleBase() = default;
    explicit TaskHandleBase(PromiseBase* promise) : promise_(promise) { promise_->SetOwner(this); }
    TaskHandleBase(TaskHandleBase&& other) noexcept { TakeFrom(other); }
    TaskHandleBase& operator=(TaskHandleBase&& other) noexcept;
    ~TaskHandleBase() { Forget(); }

    PromiseBase* promise_ = nullptr;
    // The status of a handle without a frame: default tasks have succeeded, tasks whose
    // frame the scheduler destroyed were canceled.
    TaskStatus status_ = TaskStatus::Succeeded;

  private:
    friend class PromiseBase;
    void TakeFrom(TaskHandleBase& other) noexcept;
    void OnFrameDestroyed(TaskStatus finalStatus);
};

}  // namespace detail
}  // namespace engine
