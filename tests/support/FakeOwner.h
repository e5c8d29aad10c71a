#pragma once
// Stands in for a scene object where a test needs only a lifetime: Destroy() cancels
// its destroy token while the owner still exists, as the scene does.

#include "engine/core/Cancellation.h"

namespace engine::testing {

class FakeOwner : public LifetimeOwner {
  public:
    CancellationToken GetCancellationTokenOnDestroy() const override { return source_.Token(); }
    void Destroy() { source_.Cancel(); }

  private:
    CancellationTokenSource source_;
};

}  // namespace engine::testing
