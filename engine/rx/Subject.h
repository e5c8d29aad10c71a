#pragma once
// A stream you push into by hand. Values go to the observers present when OnNext is
// called, in subscription order. After OnCompleted the subject drops new values, and new
// subscribers hear the end at once. Destroying a subject ends nothing: its observers are
// simply dropped (bind waits on it to a lifetime or token). Either way the subscriptions
// have ended, and bindings made with AddTo let go of their owner's token. Main thread only.

#include <concepts>
#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"
#include "engine/rx/Unit.h"

namespace engine {

template <typename T>
class Subject {
  public:
    Subject() : state_(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value);
    void OnNext() requires std::same_as<T, Unit> { OnNext(Unit{}); }
    void OnCompleted();

    [[nodiscard]] Disposable Subscribe(Observer<T> observer) {
        return SubscribeTo(state_, std::move(observer));
    }
    [[nodiscard]] Disposable Subscribe(std::function<void(const T&)> onNext,
                                       std::function<void()> onCompleted = {}) {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    Observable<T> AsObservable() const;
    operator Observable<T>() const { return AsObservable(); }

    bool IsCompleted() const { return state_->completed; }
    bool HasObservers() const { return !state_->observers.Empty(); }

  private:
    struct State {
        detail::ObserverList<T> observers;
        bool completed = false;
    };
    static Disposable SubscribeTo(const std::shared_ptr<State>& state, Observer<T> observer);

    std::shared_ptr<State> state_;
};

// --- implementation ---

template <typename T>
void Subject<T>::OnNext(const T& value) {
    // Nobody listening: nothing to keep alive or walk (events published on hot paths).
    if (state_->completed || state_->observers.Empty())
        return;
    auto keepAlive = state_;  // an observer may destroy the subject
    keepAlive->observers.ForEach([&value](Observer<T>& observer) {
        if (observer.onNext)
            observer.onNext(value);
    });
}

template <typename T>
void Subject<T>::OnCompleted() {
    if (state_->completed)
        return;
    state_->completed = true;
    auto keepAlive = state_;
    keepAlive->observers.ForEach([](Observer<T>& observer) {
        if (observer.onCompleted)
            observer.onCompleted();
    });
    keepAlive->observers.RemoveAll();
}

template <typename T>
Observable<T> Subject<T>::AsObservable() const {
    return Observable<T>::OverState(state_, &Subject<T>::SubscribeTo);
}

template <typename T>
Disposable Subject<T>::SubscribeTo(const std::shared_ptr<State>& state, Observer<T> observer) {
    if (state->completed) {
        if (observer.onCompleted)
            observer.onCompleted();
        return Disposable{};
    }
    auto slot = state->observers.Add(std::move(observer));
    return detail::ObserverList<T>::Subscription({state, &state->observers}, slot);
}

}  // namespace engine
