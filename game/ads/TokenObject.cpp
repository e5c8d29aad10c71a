/*
 * Keeps one replaceable cancellation source, whose token requests run on.
 */
#include "game/ads/TokenObject.h"

void TokenObject::ResetToken() {
    _cancellation.emplace();
}

engine::CancellationToken TokenObject::CancelToken() const {
    return _cancellation ? _cancellation->Token() : engine::CancellationToken::None();
}

void TokenObject::Cancel() {
    // Empty before the first ResetToken and after OnDestroy.
    if (_cancellation)
        _cancellation->Cancel();
}
