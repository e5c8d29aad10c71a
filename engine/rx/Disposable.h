#pragma once
// A handle that undoes something once: usually a subscription. Destroying the handle
// disposes it, so a subscription lives exactly as long as its handle, its bag or the
// lifetime it was bound to with AddTo.
//
// A subscription may also end on its source's side: the subject completes or is
// destroyed. Handles made by the streams carry an end notice for that, so a binding made
// with AddTo goes away with the subscription instead of waiting on the owner's token.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Cancellation.h"

namespace engine {

class CompositeDisposable;

namespace detail {
// Shared between a source and the handle of one subscription to it. The source calls
// Notify() when it drops the subscription by itself; whoever bound the handle listens.
struct SubscriptionEnd {
    std::function<void()> listener;
    bool ended = false;
    void Notify() {
        ended = true;
        if (auto run = std::exchange(listener, nullptr))
            run();
    }
};
}  // namespace detail

class [[nodiscard]] Disposable {
  public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose) : onDispose_(std::move(onDispose)) {}
    // For sources: a handle whose subscription the source can end by itself.
    Disposable(std::function<void()> onDispose, std::weak_ptr<detail::SubscriptionEnd> end)
        : onDispose_(std::move(onDispose)), end_(std::move(end)), hasEnd_(true) {}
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
    // never be cancelled keeps the subscription for as long as its source lives. When
    // the source ends the subscription first, the binding leaves the token at once.
    void AddTo(const CancellationToken& token) &&;

    // For stream operators that make a handle of their own around this one: the end
    // notice, or null for a handle without one (or whose source has ended it).
    std::shared_ptr<detail::SubscriptionEnd> EndNotice() const { return end_.lock(); }

  private:
    void StopListeningForTheEnd();

    std::function<void()> onDispose_;
    std::weak_ptr<detail::SubscriptionEnd> end_;
    // Made by a source that can end it: an expired end_ then means it has ended.
    bool hasEnd_ = false;
};

}  // namespace engine
