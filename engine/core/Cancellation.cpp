#include "engine/core/Cancellation.h"

#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SmallBlocks.h"

namespace engine {

namespace detail {

// Callbacks live in slots that are reused through a free list, so registering and
// unregistering never search. The used slots are threaded into a list in order of
// registration, which is the order Cancel() runs them in.
struct CancellationState {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    struct Slot {
        CancellationCallback callback;
        std::uint32_t generation = 0;  // tells a registration of an earlier use apart
        std::uint32_t prev = kNone;
        std::uint32_t next = kNone;  // also links the free list
        bool used = false;
    };

    bool cancelled = false;
    bool cancelling = false;  // Cancel() is walking the slots: nothing may be unlinked
    std::vector<Slot, SmallBlockAllocator<Slot>> slots;
    std::uint32_t head = kNone;
    std::uint32_t tail = kNone;
    std::uint32_t freeList = kNone;
    std::size_t registered = 0;
    // A linked source's registrations on its parents. They belong to the state, not to
    // the source, so that the link lasts as long as any token of it.
    std::vector<CancellationRegistration, SmallBlockAllocator<CancellationRegistration>> links;

    std::uint32_t Add(CancellationCallback callback);
    // The callback is handed back rather than destroyed here: destroying it may run
    // code that registers or unregisters on this very state.
    CancellationCallback Remove(std::uint32_t index, std::uint32_t generation);
};

std::uint32_t CancellationState::Add(CancellationCallback callback) {
    std::uint32_t index = freeList;
    if (index != kNone) {
        freeList = slots[index].next;
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.callback = std::move(callback);
    slot.used = true;
    slot.prev = tail;
    slot.next = kNone;
    (tail != kNone ? slots[tail].next : head) = index;
    tail = index;
    ++registered;
    return index;
}

CancellationCallback CancellationState::Remove(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots.size())
        return nullptr;
    Slot& slot = slots[index];
    if (!slot.used || slot.generation != generation)
        return nullptr;
    CancellationCallback callback = std::move(slot.callback);
    slot.callback = nullptr;
    if (cancelling)
        return callback;  // the walk steps over the empty slot and frees them all
    --registered;
    (slot.prev != kNone ? slots[slot.prev].next : head) = slot.next;
    (slot.next != kNone ? slots[slot.next].prev : tail) = slot.prev;
    slot.used = false;
    slot.generation++;
    slot.prev = kNone;
    slot.next = freeList;
    freeList = index;
    return callback;
}

}  // namespace detail

namespace {

void RunGuarded(const CancellationCallback& callback) noexcept {
    try {
        callback();
    } catch (const OperationCanceledException&) {
        // A callback giving up because something else was cancelled is no failure.
    } catch (const std::exception& e) {
        Log::Error(std::string("A cancellation callback failed: ") + e.what());
    } catch (...) {
        Log::Error(
            "A cancellation callback failed with an exception that is not a std::exception.");
    }
}

void CancelState(const std::shared_ptr<detail::CancellationState>& shared) noexcept {
    if (!shared || shared->cancelled)
        return;
    // A callback may drop the last source or token: keep the state until we are done.
    auto keepAlive = shared;
    detail::CancellationState& state = *keepAlive;
    state.cancelled = true;
    state.cancelling = true;
    // Registrations made from a callback run at once (the token is already cancelled),
    // so no slot is added while we walk, and none is unlinked either: one disposed by
    // an earlier callback is merely emptied and skipped.
    for (std::uint32_t index = state.head; index != detail::CancellationState::kNone;) {
        std::uint32_t next = state.slots[index].next;
        CancellationCallback callback = std::move(state.slots[index].callback);
        state.slots[index].callback = nullptr;
        if (callback)
            RunGuarded(callback);
        index = next;
    }
    state.cancelling = false;
    // Nothing can fire again: free the slots and the links to the parents. Both are
    // moved out first because destroying them may touch this state.
    auto slots = std::move(state.slots);
    state.slots.clear();
    state.head = state.tail = state.freeList = detail::CancellationState::kNone;
    state.registered = 0;
    auto links = std::move(state.links);
    state.links.clear();
}

}  // namespace

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& o) noexcept {
    if (this != &o) {
        Dispose();
        state_ = std::move(o.state_);
        slot_ = o.slot_;
        generation_ = o.generation_;
        o.state_.reset();
    }
    return *this;
}

bool CancellationRegistration::IsOn(const CancellationToken& token) const {
    return token.state_ && !state_.owner_before(token.state_) && !token.state_.owner_before(state_);
}

void CancellationRegistration::Dispose() {
    CancellationCallback callback;
    if (auto state = state_.lock())
        callback = state->Remove(slot_, generation_);
    state_.reset();
    // `callback` is destroyed here, after the state is consistent again.
}

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->cancelled;
}

std::size_t CancellationToken::RegistrationCount() const {
    return state_ && !state_->cancelled ? state_->registered : 0;
}

CancellationRegistration CancellationToken::Register(CancellationCallback callback) const {
    if (!state_ || !callback)
        return {};
    if (state_->cancelled) {
        RunGuarded(callback);
        return {};
    }
    std::uint32_t slot = state_->Add(std::move(callback));
    return CancellationRegistration(state_, slot, state_->slots[slot].generation);
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::allocate_shared<detail::CancellationState>(
          SmallBlockAllocator<detail::CancellationState>{})) {}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state_ && state_->cancelled;
}

void CancellationTokenSource::Cancel() {
    CancelState(state_);
}

CancellationTokenSource CancellationTokenSource::CreateLinked(
    std::initializer_list<CancellationToken> tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked.state_;
    for (const auto& token : tokens) {
        if (token.IsCancellationRequested()) {
            linked.Cancel();
            break;
        }
        linked.state_->links.push_back(token.Register([weak] { CancelState(weak.lock()); }));
    }
    return linked;
}

}  // namespace engine
