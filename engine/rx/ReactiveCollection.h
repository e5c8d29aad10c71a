/*
 * Holds the items in one vector beside a subject for each kind of event. A change checks its index
 * where it takes one, edits the vector, sends its own event and then, where the size changed, the
 * new count, all before the call returns. Add runs through Insert and Remove through RemoveAt, so
 * those two send the add and remove events. Subscribers hear only later changes, so a new one has
 * to read the current items itself.
 */
#pragma once
// A list that tells its subscribers what changed: one stream per kind of change. Events
// are sent after the list has changed. Indexing outside the list throws
// std::out_of_range.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace engine {

template <typename T>
struct CollectionAddEvent {
    std::size_t index;
    T value;
};

// The index is where the item stood before removal; the items after it have already moved down by
// one when this is sent.
template <typename T>
struct CollectionRemoveEvent {
    std::size_t index;
    T value;
};

template <typename T>
struct CollectionReplaceEvent {
    std::size_t index;
    T oldValue;
    T newValue;
};

template <typename T>
class ReactiveCollection {
  public:
    ReactiveCollection() = default;
    ReactiveCollection(std::initializer_list<T> items) : items_(items) {}
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const T& operator[](std::size_t index) const { return items_.at(index); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Room for `count` items without growing (no events).
    void Reserve(std::size_t count) { items_.reserve(count); }
    void Add(T item) { Insert(items_.size(), std::move(item)); }
    void Insert(std::size_t index, T item);
    // Removes the first item equal to `item`; false if there was none.
    bool Remove(const T& item);
    void RemoveAt(std::size_t index);
    void Replace(std::size_t index, T item);
    // Empties the list: one reset event, not one remove per item.
    void Clear();

    Observable<CollectionAddEvent<T>> ObserveAdd() const { return added_; }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return removed_; }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return replaced_; }
    Observable<Unit> ObserveReset() const { return reset_; }
    Observable<std::size_t> ObserveCountChanged() const { return countChanged_; }

  private:
    static void CheckIndex(std::size_t index, std::size_t count) {
        if (index >= count)
            throw std::out_of_range("ReactiveCollection index out of range");
    }

    std::vector<T> items_;
    Subject<CollectionAddEvent<T>> added_;
    Subject<CollectionRemoveEvent<T>> removed_;
    Subject<CollectionReplaceEvent<T>> replaced_;
    Subject<Unit> reset_;
    Subject<std::size_t> countChanged_;
};

// --- implementation ---

template <typename T>
void ReactiveCollection<T>::Insert(std::size_t index, T item) {
    // One past the last item is allowed, to append: with 3 items, indexes 0 to 3 pass and 4
    // throws.
    CheckIndex(index, items_.size() + 1);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    added_.OnNext(CollectionAddEvent<T>{index, std::move(item)});
    countChanged_.OnNext(items_.size());
}

template <typename T>
bool ReactiveCollection<T>::Remove(const T& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return false;
    // `item` may refer to an element of this very list, as it isn't read again after the search.
    RemoveAt(static_cast<std::size_t>(it - items_.begin()));
    return true;
}

template <typename T>
void ReactiveCollection<T>::RemoveAt(std::size_t index) {
    CheckIndex(index, items_.size());
    auto it = items_.begin() + static_cast<std::ptrdiff_t>(index);
    // Taken out before erase, which overwrites or destroys the slot: RemoveAt(1) on {a, b, c}
    // leaves {a, c} and sends index 1 with b.
    T value = std::move(*it);
    items_.erase(it);
    removed_.OnNext(CollectionRemoveEvent<T>{index, std::move(value)});
    countChanged_.OnNext(items_.size());
}

// Sends the event even when the new item equals the old one, and no count, as the size stays the
// same.
template <typename T>
void ReactiveCollection<T>::Replace(std::size_t index, T item) {
    CheckIndex(index, items_.size());
    T old = std::exchange(items_[index], item);
    replaced_.OnNext(CollectionReplaceEvent<T>{index, std::move(old), std::move(item)});
}

template <typename T>
void ReactiveCollection<T>::Clear() {
    // Read before clearing: Clear on an empty list still sends a reset, but no count.
    const bool hadItems = !items_.empty();
    items_.clear();
    reset_.OnNext(Unit{});
    if (hadItems)
        countChanged_.OnNext(0);
}

}  // namespace engine
