#include "engine/rx/Disposable.h"

#include <memory>
#include <utility>

#include "engine/rx/CompositeDisposable.h"

namespace engine {

Disposable::Disposable(Disposable&& other) noexcept
    : onDispose_(std::exchange(other.onDispose_, nullptr)),
      end_(std::move(other.end_)),
      hasEnd_(std::exchange(other.hasEnd_, false)) {
    other.end_.reset();
}

Disposable& Disposable::operator=(Disposable&& other) noexcept {
    if (this != &other) {
        Dispose();
        onDispose_ = std::exchange(other.onDispose_, nullptr);
        end_ = std::move(other.end_);
        other.end_.reset();
        hasEnd_ = std::exchange(other.hasEnd_, false);
    }
    return *this;
}

void Disposable::Dispose() {
    StopListeningForTheEnd();
    // Cleared before running so that a re-entrant Dispose from the action is a no-op.
    if (auto action = std::exchange(onDispose_, nullptr))
        action();
}

void Disposable::StopListeningForTheEnd() {
    if (auto end = end_.lock())
        end->listener = nullptr;
    end_.reset();
}

void Disposable::AddTo(CompositeDisposable& bag) && {
    bag.Add(std::move(*this));
}

void Disposable::AddTo(const LifetimeOwner& owner) && {
    std::move(*this).AddTo(owner.GetCancellationTokenOnDestroy());
}

namespace {
// Owned by the token's callback: if the token's state goes away without a cancel, the
// binding goes with it and still disposes the subscription.
struct TokenBinding {
    Disposable subscription;
    CancellationRegistration registration;
};
}  // namespace

void Disposable::AddTo(const CancellationToken& token) && {
    if (IsDisposed())
        return;
    if (!token.CanBeCanceled()) {
        // Kept for as long as the source lives: nobody will ever dispose it.
        onDispose_ = nullptr;
        end_.reset();
        return;
    }
    std::shared_ptr<detail::SubscriptionEnd> end = end_.lock();
    if (token.IsCancellationRequested() || (hasEnd_ && (!end || end->ended))) {
        Dispose();  // the owner is going, or the source has ended it already
        return;
    }
    auto binding = std::make_shared<TokenBinding>();
    binding->subscription = std::move(*this);
    binding->registration = token.Register([binding] { binding->subscription.Dispose(); });
    if (end) {
        // The source ending the subscription takes the binding off the token, which
        // frees it; nothing is left behind on a long-lived owner.
        std::weak_ptr<TokenBinding> weak = binding;
        end->listener = [weak] {
            if (auto alive = weak.lock())
                alive->registration.Dispose();
        };
    }
}

}  // namespace engine
