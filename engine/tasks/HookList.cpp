/*
 * Links hooks through their own pointers and keeps the walk's cursor one step ahead of the hook
 * just handed out, so that hook may be removed while it is visited.
 */
#include "engine/tasks/HookList.h"

namespace engine::detail {

// The hook must not already be in a list.
void HookList::PushBack(ListHook& hook) {
    hook.prev = tail_;
    hook.next = nullptr;
    hook.linked = true;
    if (tail_)
        tail_->next = &hook;
    else
        head_ = &hook;
    tail_ = &hook;
    ++size_;
}

void HookList::Remove(ListHook& hook) {
    if (!hook.linked)
        return;
    if (cursor_ == &hook)
        cursor_ = hook.next;
    (hook.prev ? hook.prev->next : head_) = hook.next;
    (hook.next ? hook.next->prev : tail_) = hook.prev;
    hook.prev = hook.next = nullptr;
    hook.linked = false;
    --size_;
}

ListHook* HookList::WalkNext() {
    ListHook* current = cursor_;
    if (current)
        cursor_ = current->next;
    return current;
}

}  // namespace engine::detail
