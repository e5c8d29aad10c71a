#include "engine/rx/CompositeDisposable.h"

#include <utility>

namespace engine {

void CompositeDisposable::Add(Disposable item) {
    if (disposed_) {
        item.Dispose();
        return;
    }
    items_.push_back(std::move(item));
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    DisposeItems();
}

void CompositeDisposable::Clear() {
    DisposeItems();
}

void CompositeDisposable::DisposeItems() {
    // Taken out first: an item's dispose action may add to (or clear) this bag.
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items)
        item.Dispose();
}

}  // namespace engine
