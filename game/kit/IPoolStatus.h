#pragma once
// The type-independent view of a pool: how many instances are rented and idle.

#include "engine/rx/Observable.h"

namespace VelmoraKit::Common {

struct PoolStatus {
    int active = 0;
    int inactive = 0;
    bool operator==(const PoolStatus&) const = default;
};

class IPoolStatus {
  public:
    virtual ~IPoolStatus() = default;
    virtual int ActiveCount() const = 0;
    virtual int InactiveCount() const = 0;
    // Publishes the current counts to each new subscriber, then every change.
    virtual engine::Observable<PoolStatus> StatusStream() const = 0;
};

}  // namespace VelmoraKit::Common
