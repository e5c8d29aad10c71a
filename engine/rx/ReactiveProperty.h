#pragma once
// A value that tells its subscribers when it changes. A new subscriber hears the current
// value at once; setting an equal value says nothing (SetValueAndForceNotify always
// speaks).
//
// A subscriber may set the property again (to clamp it, say). That change is sent at
// once, to every subscriber, and what was left of the older notification is dropped: no
// subscriber hears a value after a newer one, and each ends on the property's final value.
// Operators see each value once: the current value at subscription goes through the very
// chain that later values go through, so Skip(1) drops exactly that one.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace engine {

template <typename T>
class ReactiveProperty {
  public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : state_(std::make_shared<State>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return state_->value; }
    void SetValue(T value) requires std::equality_comparable<T>;
    void SetValueAndForceNotify(T value);

    [[nodiscard]] Disposable Subscribe(Observer<T> observer) {
        return SubscribeTo(state_, std::move(observer));
    }
    [[nodiscard]] Disposable Subscribe(std::function<void(const T&)> onNext,
                                       std::function<void()> onCompleted = {}) {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    Observable<T> AsObservable() const;
    operator Observable<T>() const { return AsObservable(); }

  private:
    struct State {
        explicit State(T initial) : value(std::move(initial)) {}
        T value;
        std::uint64_t version = 0;  // counts the values set, to spot a nested change
        detail::ObserverList<T> observers;
    };
    static Disposable SubscribeTo(const std::shared_ptr<State>& state, Observer<T> observer);
    void Publish();

    std::shared_ptr<State> state_;
};

// --- implementation ---

template <typename T>
void ReactiveProperty<T>::SetValue(T value) requires std::equality_comparable<T> {
    if (state_->value == value)
        return;
    state_->value = std::move(value);
    Publish();
}

template <typename T>
void ReactiveProperty<T>::SetValueAndForceNotify(T value) {
    state_->value = std::move(value);
    Publish();
}

template <typename T>
void ReactiveProperty<T>::Publish() {
    auto keepAlive = state_;  // a subscriber may destroy the property
    const std::uint64_t version = ++keepAlive->version;
    if (keepAlive->observers.Empty())
        return;
    T snapshot = keepAlive->value;
    keepAlive->observers.ForEach([&](Observer<T>& observer) {
        // A subscriber set a newer value, and that notification reached everyone.
        if (keepAlive->version != version)
            return;
        if (observer.onNext)
            observer.onNext(snapshot);
    });
}

template <typename T>
Observable<T> ReactiveProperty<T>::AsObservable() const {
    return Observable<T>::OverState(state_, &ReactiveProperty<T>::SubscribeTo);
}

template <typename T>
Disposable ReactiveProperty<T>::SubscribeTo(const std::shared_ptr<State>& state,
                                            Observer<T> observer) {
    auto keepAlive = state;
    // Subscribed before the first call, so a subscriber that sets the property from that
    // call hears its own change too. The first call goes to the observer in the list, not
    // to a copy of it, so that stateful operators count it.
    auto slot = keepAlive->observers.Add(std::move(observer));
    Disposable subscription =
        detail::ObserverList<T>::Subscription({keepAlive, &keepAlive->observers}, slot);
    T current = keepAlive->value;
    keepAlive->observers.VisitOne(*slot, [&](Observer<T>& subscribed) {
        if (subscribed.onNext)
            subscribed.onNext(current);
    });
    return subscription;
}

}  // namespace engine
