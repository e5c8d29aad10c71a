#pragma once
// Waits for the next value of a stream:
//
//   int depth = co_await FirstValue(player.depth);        // a ReactiveProperty: at once
//   co_await FirstValue(level.onCleared, token);          // a Subject: the next OnNext
//
// A stream that completes before sending a value fails the wait with
// StreamCompletedException.

#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Cancellation.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Wait.h"

namespace engine {

class StreamCompletedException : public std::runtime_error {
  public:
    StreamCompletedException() : std::runtime_error("The stream completed without a value.") {}
};

namespace detail {

template <typename T>
class FirstValueWait final : public WaitBase {
  public:
    FirstValueWait(Observable<T> source, CancellationToken token)
        : WaitBase(std::move(token)), source_(std::move(source)) {}
    ~FirstValueWait() override { StopListening(); }

    T await_resume() {
        RethrowIfEnded();
        return std::move(*value_);
    }

  private:
    void StartListening() override;
    void StopListening() override { subscription_.Dispose(); }

    Observable<T> source_;
    Disposable subscription_;
    std::optional<T> value_;
};

template <typename T>
void FirstValueWait<T>::StartListening() {
    // The callbacks may run during Subscribe (a ReactiveProperty answers at once); the
    // wait then ends before it suspends and Suspend() disposes the subscription.
    subscription_ = source_.Subscribe(
        [this](const T& value) {
            if (value_)
                return;
            value_.emplace(value);
            Complete();  // may resume the coroutine; `this` may be gone afterwards
        },
        [this] { Fail(std::make_exception_ptr(StreamCompletedException())); });
}

}  // namespace detail

template <typename T>
detail::FirstValueWait<T> FirstValue(Observable<T> source, CancellationToken token = {}) {
    return detail::FirstValueWait<T>(std::move(source), std::move(token));
}

// Subject, ReactiveProperty and anything else with AsObservable().
template <typename Source>
requires requires(const Source& s) {
    s.AsObservable();
}
auto FirstValue(const Source& source, CancellationToken token = {}) {
    return FirstValue(source.AsObservable(), std::move(token));
}

}  // namespace engine
