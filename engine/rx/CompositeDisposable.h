#pragma once
// A bag of disposables that are disposed together, typically one per component.

#include <cstddef>
#include <vector>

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
    std::size_t Count() const { return items_.size(); }

  private:
    void DisposeItems();

    std::vector<Disposable> items_;
    bool disposed_ = false;
};

}  // namespace engine
