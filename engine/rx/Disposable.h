#pragma once
// A handle that undoes something once: usually a subscription. Destroying the handle
// disposes it, so a subscription lives exactly as long as its handle, its bag or the
// lifetime it was bound to with AddTo.

#include <functional>

#include "engine/core/Cancellation.h"

namespace engine {

class CompositeDisposable;

class [[nodiscard]] Disposable {
  public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose) : onDispose_(std::move(onDispose)) {}
    Disposable(Disposable&& other) noexcept;
    Disposable& operator=(Disposable&& other) noexcept;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable() { Dispose(); }

    // Runs the undo action the first time; later calls do nothing.
    void Dispose();
    bool IsDisposed() const { return !onDispose_; }

    // Hands the handle over; it is disposed together with the bag.
    void AddTo(CompositeDisposable& bag) &&;
    // Disposed when the owner's destroy token is cancelled, while the owner still exists.
    void AddTo(const LifetimeOwner& owner) &&;
    // Disposed when the token is cancelled (at once if it already is). A token that can
    // never be cancelled keeps the subscription for as long as its source lives.
    void AddTo(const CancellationToken& token) &&;

  private:
    std::function<void()> onDispose_;
};

}  // namespace engine
