#pragma once
// The cancellation holder of a reward button: the ad manager runs a reward request on
// its token and cancels a request that takes too long through it. Switching the holder's
// object off (or destroying it) cancels the request under way.
//
// ResetToken drops the current source without cancelling it (a request still running on
// it keeps its token) and makes a new one, dropped with the holder. Main thread only.

#include <optional>

#include "engine/core/Cancellation.h"
#include "engine/scene/Component.h"

class TokenObject final : public engine::Component {
  public:
    void ResetToken();
    // The current source's token; none before the first reset.
    engine::CancellationToken CancelToken() const;
    // Cancels the current source, if any.
    void Cancel();

  protected:
    void OnDisable() override { Cancel(); }
    void OnDestroy() override { _cancellation.reset(); }

  private:
    std::optional<engine::CancellationTokenSource> _cancellation;
};
