#include "engine/rx/Disposable.h"

#include <memory>
#include <utility>

#include "engine/rx/CompositeDisposable.h"

namespace engine {

Disposable::Disposable(Disposable&& other) noexcept
    : onDispose_(std::exchange(other.onDispose_, nullptr)) {}

Disposable& Disposable::operator=(Disposable&& other) noexcept {
    if (this != &other) {
        Dispose();
        onDispose_ = std::exchange(other.onDispose_, nullptr);
    }
    return *this;
}

void Disposable::Dispose() {
    // Cleared before running so that a re-entrant Dispose from the action is a no-op.
    if (auto action = std::exchange(onDispose_, nullptr))
        action();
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
    if (!token.CanBeCanceled()) {
        onDispose_ = nullptr;
        return;
    }
    if (token.IsCancellationRequested()) {
        Dispose();
        return;
    }
    auto binding = std::make_shared<TokenBinding>();
    binding->subscription = std::move(*this);
    binding->registration = token.Register([binding] { binding->subscription.Dispose(); });
}

}  // namespace engine
