#pragma once
// A bag of disposables that are disposed together, typically one per component. A
// subscription in the bag whose source ends it (the subject completes or is destroyed)
// leaves the bag at once, so a long-lived bag does not fill up with dead entries;
// adding and removing cost O(1).

#include <cstddef>

#include "engine/core/Cancellation.h"
#include "engine/rx/Disposable.h"

namespace engine {

class CompositeDisposable {
  public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    // Keeps the item; once the bag is disposed, new items are disposed at once.
    void Add(Disposable item);
    // Disposes every item, in the order they were added, and refuses later ones.
    void Dispose();
    // Disposes every item but stays open for new ones.
    void Clear();

    bool IsDisposed() const { return disposed_; }
    // Items still held.
    std::size_t Count() const { return items_.Token().RegistrationCount(); }

  private:
    // Each item is bound to this source's token; cancelling it disposes them in order.
    CancellationTokenSource items_;
    bool disposed_ = false;
};

}  // namespace engine
