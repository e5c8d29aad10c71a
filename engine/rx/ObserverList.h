#pragma once
// The observers of one subject. Callbacks may subscribe and unsubscribe anyone (even
// themselves) while a broadcast runs: removed observers are only marked until the
// outermost broadcast ends, so no callback is destroyed while it runs, and observers
// added during a broadcast first hear the next one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/Observer.h"

namespace engine::detail {

template <typename T>
class ObserverList {
  public:
    using Id = std::uint64_t;

    Id Add(Observer<T> observer);
    void Remove(Id id);
    void RemoveAll();
    // Calls visit(observer) for each observer present when it started and not removed
    // since.
    template <typename Visit>
    void ForEach(Visit&& visit);
    bool Empty() const { return live_ == 0; }

  private:
    struct Slot {
        Id id;
        Observer<T> observer;
        bool removed = false;
    };
    void Sweep();

    std::vector<std::unique_ptr<Slot>> slots_;  // stable addresses while the vector grows
    std::size_t live_ = 0;
    int broadcasting_ = 0;
    Id nextId_ = 1;
};

// --- implementation ---

template <typename T>
typename ObserverList<T>::Id ObserverList<T>::Add(Observer<T> observer) {
    Id id = nextId_++;
    slots_.push_back(std::make_unique<Slot>(Slot{id, std::move(observer)}));
    ++live_;
    return id;
}

template <typename T>
void ObserverList<T>::Remove(Id id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        Slot& slot = **it;
        if (slot.id != id || slot.removed)
            continue;
        --live_;
        if (broadcasting_ > 0)
            slot.removed = true;
        else
            slots_.erase(it);
        return;
    }
}

template <typename T>
void ObserverList<T>::RemoveAll() {
    live_ = 0;
    if (broadcasting_ == 0) {
        slots_.clear();
        return;
    }
    for (auto& slot : slots_)
        slot->removed = true;
}

template <typename T>
template <typename Visit>
void ObserverList<T>::ForEach(Visit&& visit) {
    struct BroadcastScope {
        ObserverList& list;
        explicit BroadcastScope(ObserverList& l) : list(l) { ++list.broadcasting_; }
        ~BroadcastScope() {
            if (--list.broadcasting_ == 0)
                list.Sweep();
        }
    } scope(*this);
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = *slots_[i];
        if (!slot.removed)
            visit(slot.observer);
    }
}

template <typename T>
void ObserverList<T>::Sweep() {
    std::erase_if(slots_, [](const std::unique_ptr<Slot>& slot) { return slot->removed; });
}

}  // namespace engine::detail
