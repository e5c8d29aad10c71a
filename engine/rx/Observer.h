#pragma once
// What a subscriber hands to a stream: a callback per value and one for the end.
// Either may be empty.

#include <functional>

namespace engine {

template <typename T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;
};

}  // namespace engine
