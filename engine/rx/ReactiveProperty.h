#pragma once
// A value that tells its subscribers when it changes. A new subscriber hears the current
// value at once; setting an equal value says nothing (SetValueAndForceNotify always
// speaks). Each notification carries a copy of the value that was set, so a subscriber
// that sets the property again does not change what later subscribers of the same
// notification hear.

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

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
        Subject<T> changed;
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
    if (!state_->changed.HasObservers())
        return;
    auto keepAlive = state_;
    T snapshot = keepAlive->value;
    keepAlive->changed.OnNext(snapshot);
}

template <typename T>
Observable<T> ReactiveProperty<T>::AsObservable() const {
    return Observable<T>::OverState(state_, &ReactiveProperty<T>::SubscribeTo);
}

template <typename T>
Disposable ReactiveProperty<T>::SubscribeTo(const std::shared_ptr<State>& state,
                                            Observer<T> observer) {
    // Subscribed before the first call, so a subscriber that sets the property from that
    // call hears its own change too.
    auto onNext = observer.onNext;
    Disposable subscription = state->changed.Subscribe(std::move(observer));
    if (onNext) {
        T current = state->value;
        onNext(current);
    }
    return subscription;
}

}  // namespace engine
