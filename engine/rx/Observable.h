#pragma once
// "A stream of T": what Subject, ReactiveProperty and ReactiveCollection hand out for
// subscribing, and what other code takes as a parameter. A cheap value type: copying it
// copies the way to subscribe, not the values. Subscribing to a stream whose source is
// gone gives an empty subscription and no calls.
//
// The operators (Where, Select, Skip, First) build new streams; each subscription to
// them subscribes once to the source. Their callables must be copyable.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"

namespace engine {

template <typename T>
class Observable {
  public:
    using ValueType = T;
    using SubscribeFunction = std::function<Disposable(Observer<T>)>;

    // A stream that never sends anything.
    Observable() = default;
    explicit Observable(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}

    // A stream over a source's shared state, held weakly: once the source is gone,
    // subscribing gives an empty subscription. subscribeTo(shared_ptr<State>, Observer).
    template <typename State, typename SubscribeTo>
    static Observable OverState(const std::shared_ptr<State>& state, SubscribeTo subscribeTo) {
        std::weak_ptr<State> weak = state;
        return Observable([weak, subscribeTo](Observer<T> observer) {
            if (auto alive = weak.lock())
                return subscribeTo(alive, std::move(observer));
            return Disposable{};
        });
    }

    [[nodiscard]] Disposable Subscribe(Observer<T> observer) const;
    [[nodiscard]] Disposable Subscribe(std::function<void(const T&)> onNext,
                                       std::function<void()> onCompleted = {}) const;

    // Only the values the predicate accepts.
    Observable Where(std::function<bool(const T&)> predicate) const;
    // Each value mapped through the selector.
    template <typename Selector>
    auto Select(Selector selector) const
        -> Observable<std::decay_t<std::invoke_result_t<const Selector&, const T&>>>;
    // All but the first `count` values of each subscription.
    Observable Skip(std::size_t count) const;
    // The first value, then the end; the source subscription is dropped right away.
    Observable First() const;

  private:
    SubscribeFunction subscribe_;
};

// --- implementation ---

template <typename T>
Disposable Observable<T>::Subscribe(Observer<T> observer) const {
    if (!subscribe_)
        return Disposable{};
    return subscribe_(std::move(observer));
}

template <typename T>
Disposable Observable<T>::Subscribe(std::function<void(const T&)> onNext,
                                    std::function<void()> onCompleted) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
}

template <typename T>
Observable<T> Observable<T>::Where(std::function<bool(const T&)> predicate) const {
    return Observable([source = *this, predicate](Observer<T> downstream) {
        auto onNext = [predicate, next = std::move(downstream.onNext)](const T& value) {
            if (next && predicate(value))
                next(value);
        };
        return source.Subscribe(Observer<T>{onNext, std::move(downstream.onCompleted)});
    });
}

template <typename T>
template <typename Selector>
auto Observable<T>::Select(Selector selector) const
    -> Observable<std::decay_t<std::invoke_result_t<const Selector&, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<const Selector&, const T&>>;
    return Observable<U>([source = *this, selector](Observer<U> downstream) {
        auto onNext = [selector, next = std::move(downstream.onNext)](const T& value) {
            if (next)
                next(selector(value));
        };
        return source.Subscribe(Observer<T>{onNext, std::move(downstream.onCompleted)});
    });
}

template <typename T>
Observable<T> Observable<T>::Skip(std::size_t count) const {
    return Observable([source = *this, count](Observer<T> downstream) {
        auto onNext = [remaining = count,
                       next = std::move(downstream.onNext)](const T& value) mutable {
            if (remaining > 0) {
                --remaining;
                return;
            }
            if (next)
                next(value);
        };
        return source.Subscribe(Observer<T>{onNext, std::move(downstream.onCompleted)});
    });
}

template <typename T>
Observable<T> Observable<T>::First() const {
    return Observable([source = *this](Observer<T> downstream) {
        struct State {
            bool done = false;
            Disposable upstream;
            detail::SubscriptionEnd end;  // told when First ends by itself
        };
        auto state = std::make_shared<State>();
        auto finish = [state, downstream](const T* value) {
            if (state->done)
                return;
            state->done = true;
            state->upstream.Dispose();
            if (value && downstream.onNext)
                downstream.onNext(*value);
            if (downstream.onCompleted)
                downstream.onCompleted();
            state->end.Notify();
        };
        Disposable upstream = source.Subscribe(Observer<T>{
            [finish](const T& value) { finish(&value); }, [finish] { finish(nullptr); }});
        // A source that answers during Subscribe (a ReactiveProperty) is already done;
        // `upstream` then goes out of scope and unsubscribes.
        if (state->done)
            return Disposable{};
        // A source that drops us without completing (it is destroyed) ends us too.
        if (auto upstreamEnd = upstream.EndNotice()) {
            std::weak_ptr<State> weak = state;
            upstreamEnd->listener = [weak] {
                if (auto alive = weak.lock()) {
                    alive->done = true;
                    alive->end.Notify();
                }
            };
        }
        state->upstream = std::move(upstream);
        return Disposable(
            [state] {
                state->done = true;
                state->upstream.Dispose();
            },
            std::shared_ptr<detail::SubscriptionEnd>(state, &state->end));
    });
}

}  // namespace engine
