#include "engine/core/Cancellation.h"

#include <algorithm>

namespace engine {

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& o) noexcept {
    if (this != &o) {
        Dispose();
        state_ = std::move(o.state_);
        id_ = o.id_;
        o.state_.reset();
        o.id_ = 0;
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (auto state = state_.lock()) {
        auto& cbs = state->callbacks;
        auto it = std::find_if(cbs.begin(), cbs.end(),
                               [this](const auto& entry) { return entry.first == id_; });
        if (it != cbs.end()) {
            // While Cancel walks the list, entries are emptied rather than erased.
            if (state->cancelled)
                it->second = nullptr;
            else
                cbs.erase(it);
        }
    }
    state_.reset();
    id_ = 0;
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_)
        return {};
    if (state_->cancelled) {
        callback();
        return {};
    }
    std::uint64_t id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

void CancellationTokenSource::Cancel() {
    if (state_->cancelled)
        return;
    state_->cancelled = true;
    // Registrations made from a callback run at once (the token is already cancelled),
    // so the list does not grow while we walk it; one disposed by an earlier callback
    // is emptied and skipped. The state is kept alive in case a callback drops the
    // last source.
    auto keepAlive = state_;
    auto& callbacks = keepAlive->callbacks;
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        auto callback = std::move(callbacks[i].second);
        callbacks[i].second = nullptr;
        if (callback)
            callback();
    }
    callbacks.clear();
}

CancellationTokenSource CancellationTokenSource::CreateLinked(
    std::initializer_list<CancellationToken> tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked.state_;
    for (const auto& token : tokens) {
        if (token.IsCancellationRequested()) {
            linked.Cancel();
            break;
        }
        linked.links_.push_back(token.Register([weak] {
            if (auto state = weak.lock()) {
                CancellationTokenSource view;
                view.state_ = state;
                view.Cancel();
            }
        }));
    }
    return linked;
}

}  // namespace engine
