#pragma once
// The observers of one subject. Callbacks may subscribe and unsubscribe anyone (even
// themselves) while a broadcast runs: removed observers are only marked until the
// outermost broadcast ends, so no callback is destroyed while it runs, and observers
// added during a broadcast first hear the next one.
//
// Adding and removing cost O(1) (amortised: marked slots are swept once they outnumber
// the live ones). When the list drops its observers by itself (RemoveAll, or the list
// is destroyed), each subscription's end notice is told.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"

namespace engine::detail {

template <typename T>
class ObserverList {
  public:
    struct Slot {
        explicit Slot(Observer<T> o) : observer(std::move(o)) {}
        Observer<T> observer;
        SubscriptionEnd end;
        bool removed = false;
        bool ended = false;  // dropped by the list itself: its end notice is due
    };

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    ~ObserverList() {
        broadcasting_ = 0;  // a subject's state outlives its broadcasts; be sure anyway
        RemoveAll();
    }

    std::shared_ptr<Slot> Add(Observer<T> observer);
    void Remove(Slot& slot);
    // Drops every observer and tells their subscriptions they have ended.
    void RemoveAll();
    // Calls visit(observer) for each observer present when it started and not removed
    // since.
    template <typename Visit>
    void ForEach(Visit&& visit);
    // Calls visit(observer) for one observer, with the same protection as a broadcast.
    template <typename Visit>
    void VisitOne(Slot& slot, Visit&& visit);
    bool Empty() const { return live_ == 0; }

    // The handle of a subscription: removes the slot from the list, if both still exist,
    // and carries the slot's end notice. `list` aliases the state that owns the list.
    static Disposable Subscription(const std::shared_ptr<ObserverList>& list,
                                   const std::shared_ptr<Slot>& slot);

  private:
    struct BroadcastScope {
        ObserverList& list;
        explicit BroadcastScope(ObserverList& l) : list(l) { ++list.broadcasting_; }
        ~BroadcastScope() {
            if (--list.broadcasting_ == 0 && list.removed_ > 0)
                list.Sweep();
        }
    };
    void Sweep();

    std::vector<std::shared_ptr<Slot>> slots_;  // stable addresses while the vector grows
    std::size_t live_ = 0;
    std::size_t removed_ = 0;  // marked, still in slots_
    int broadcasting_ = 0;
};

// --- implementation ---

template <typename T>
std::shared_ptr<typename ObserverList<T>::Slot> ObserverList<T>::Add(Observer<T> observer) {
    auto slot = std::make_shared<Slot>(std::move(observer));
    slots_.push_back(slot);
    ++live_;
    return slot;
}

template <typename T>
void ObserverList<T>::Remove(Slot& slot) {
    if (slot.removed)
        return;
    slot.removed = true;
    --live_;
    ++removed_;
    if (broadcasting_ == 0 && removed_ > live_)
        Sweep();
}

template <typename T>
void ObserverList<T>::RemoveAll() {
    for (auto& slot : slots_) {
        if (!slot->removed) {
            slot->removed = true;
            slot->ended = true;
            ++removed_;
        }
    }
    live_ = 0;
    if (broadcasting_ == 0 && removed_ > 0)
        Sweep();
}

template <typename T>
template <typename Visit>
void ObserverList<T>::ForEach(Visit&& visit) {
    BroadcastScope scope(*this);
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count && i < slots_.size(); ++i) {
        Slot& slot = *slots_[i];
        if (!slot.removed)
            visit(slot.observer);
    }
}

template <typename T>
template <typename Visit>
void ObserverList<T>::VisitOne(Slot& slot, Visit&& visit) {
    BroadcastScope scope(*this);
    if (!slot.removed)
        visit(slot.observer);
}

template <typename T>
void ObserverList<T>::Sweep() {
    std::vector<std::shared_ptr<Slot>> kept;
    kept.reserve(live_);
    std::vector<std::shared_ptr<Slot>> dropped;
    dropped.reserve(removed_);
    for (auto& slot : slots_)
        (slot->removed ? dropped : kept).push_back(std::move(slot));
    slots_ = std::move(kept);
    removed_ = 0;
    // Only now that the list is whole again: end listeners and the observers'
    // destructors may come back to subscribe or unsubscribe.
    for (auto& slot : dropped)
        if (slot->ended)
            slot->end.Notify();
}

template <typename T>
Disposable ObserverList<T>::Subscription(const std::shared_ptr<ObserverList>& list,
                                         const std::shared_ptr<Slot>& slot) {
    std::weak_ptr<ObserverList> weakList = list;
    std::weak_ptr<Slot> weakSlot = slot;
    std::shared_ptr<SubscriptionEnd> end(slot, &slot->end);
    return Disposable(
        [weakList, weakSlot] {
            auto alive = weakList.lock();
            auto target = weakSlot.lock();
            if (alive && target)
                alive->Remove(*target);
        },
        end);
}

}  // namespace engine::detail
