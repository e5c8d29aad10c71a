#pragma once
// Cancellation tokens: a source cancels, tokens observe. Objects cancel their destroy
// token when they are destroyed, which is how waits, tweens and subscriptions learn
// that their owner is gone. Main thread only.
//
// The contract every caller relies on:
//   - Cancel() runs each callback registered before it exactly once, in order of
//     registration, and never throws. A callback that throws is logged with Log::Error
//     (OperationCanceledException quietly) and the next callback still runs, so an object
//     whose destroy token has a failing callback is still destroyed, and everything else
//     bound to it is still cancelled.
//   - A callback registered on a token that is already cancelled runs at once, inside
//     Register(), under the same guard.
//   - Registering and disposing a registration cost O(1) whatever the number of
//     registrations; a disposed registration leaves nothing behind on the token.
//   - A linked source lives as long as the source or any token of it is held. Dropping
//     the source while a task still holds one of its tokens keeps the link: cancelling a
//     parent still reaches that task. The link goes when the last token goes.
//   - A moved-from source is empty: its Token() is None, IsCancellationRequested() is
//     false and Cancel() does nothing.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>

#include "engine/core/InlineFunction.h"

namespace engine {

// Thrown into a wait that was ended by its token. Never reported as a failure.
class OperationCanceledException : public std::runtime_error {
  public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
// The callbacks and the flag shared by a source and its tokens (Cancellation.cpp).
struct CancellationState;
}  // namespace detail

class CancellationToken;

// What a token runs when cancelled: a callable of a few pointers or handles is kept
// inside it, not on the heap.
using CancellationCallback = InlineFunction<void(), 32>;

// Unregisters its callback when disposed or destroyed. Move-only.
class CancellationRegistration {
  public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint32_t slot,
                             std::uint32_t generation)
        : state_(std::move(state)), slot_(slot), generation_(generation) {}
    CancellationRegistration(CancellationRegistration&& o) noexcept { *this = std::move(o); }
    CancellationRegistration& operator=(CancellationRegistration&& o) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose();
    // Holds a registration that has not been disposed (its token may have fired since).
    bool Active() const { return !state_.expired(); }
    // Registered on this token (or another token of its source).
    bool IsOn(const CancellationToken& token) const;

  private:
    std::weak_ptr<detail::CancellationState> state_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A token that may be "none" (default constructed): it is never cancelled.
class CancellationToken {
  public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested())
            throw OperationCanceledException();
    }
    // Runs the callback when the token is cancelled; at once if it already is.
    // The callback runs at most once. Keep the registration to be able to undo it.
    [[nodiscard]] CancellationRegistration Register(CancellationCallback callback) const;
    // Callbacks still waiting for the cancel (none once it has happened): for checks that
    // nothing piles up on a long-lived token.
    std::size_t RegistrationCount() const;

    bool operator==(const CancellationToken& o) const { return state_ == o.state_; }

  private:
    friend class CancellationTokenSource;
    friend class CancellationRegistration;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s)
        : state_(std::move(s)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
  public:
    CancellationTokenSource();
    // A source that is cancelled when any of the given tokens is, or when cancelled itself.
    // The link to the given tokens is kept by the new source and by every token of it.
    static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> tokens);

    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;
    // Marks the token cancelled and runs every registered callback once, in order of
    // registration. Cancelling again does nothing. Never throws (see the top of the file).
    void Cancel();

  private:
    std::shared_ptr<detail::CancellationState> state_;
};

// Anything with a lifetime that others can bind to: scene objects and components.
// Their token is cancelled when they are destroyed, while they still exist, so that
// waits, tweens and subscriptions bound to them end before the memory goes.
class LifetimeOwner {
  public:
    virtual ~LifetimeOwner() = default;
    virtual CancellationToken GetCancellationTokenOnDestroy() const = 0;
};

}  // namespace engine
