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
        cbs.erase(std::remove_if(cbs.begin(), cbs.end(),
                                 [this](const auto& entry) { return entry.first == id_; }),
                  cbs.end());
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
    // Callbacks may register or dispose others while we run; take them out first and
    // keep the state alive in case a callback drops the last source.
    auto keepAlive = state_;
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& entry : callbacks)
        entry.second();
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
