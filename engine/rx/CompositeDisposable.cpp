#include "engine/rx/CompositeDisposable.h"

#include <utility>

namespace engine {

void CompositeDisposable::Add(Disposable item) {
    std::move(item).AddTo(items_.Token());
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    items_.Cancel();
}

void CompositeDisposable::Clear() {
    if (disposed_)
        return;
    // Items added while the old ones are disposed go into the new, open bag.
    CancellationTokenSource old = std::exchange(items_, CancellationTokenSource());
    old.Cancel();
}

}  // namespace engine
