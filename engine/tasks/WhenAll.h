#pragma once
// A task that ends when all the given tasks have ended. The tasks are already running
// (tasks start eagerly), so awaiting them one after another waits exactly as long as
// the slowest. If any failed or was canceled, the first such failure in argument order
// is rethrown once all have ended.

#include <concepts>
#include <exception>
#include <utility>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr firstFailure;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

// The values, in the order of the tasks.
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr firstFailure;
    std::vector<T> values;
    values.reserve(tasks.size());
    for (auto& task : tasks) {
        try {
            values.push_back(co_await task);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    co_return values;
}

template <typename T, typename... Rest>
requires(std::same_as<Rest, Task<T>>&&...) auto WhenAll(Task<T> first, Rest... rest) {
    std::vector<Task<T>> tasks;
    tasks.reserve(1 + sizeof...(rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAll(std::move(tasks));
}

}  // namespace engine
