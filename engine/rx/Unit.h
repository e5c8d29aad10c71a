#pragma once
// The value of a stream that only says "it happened".

namespace engine {

struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace engine
