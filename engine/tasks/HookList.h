#pragma once
// A doubly linked list threaded through its elements: no allocation, O(1) removal.
// An element may be removed while the list is being walked (even the next one to
// visit): the walk's cursor steps past it.

#include <cstddef>

namespace engine::detail {

struct ListHook {
    ListHook* prev = nullptr;
    ListHook* next = nullptr;
    bool linked = false;
};

class HookList {
  public:
    void PushBack(ListHook& hook);
    // Does nothing for a hook that is not in the list.
    void Remove(ListHook& hook);
    ListHook* Front() const { return head_; }
    std::size_t Size() const { return size_; }

    // One walk at a time: BeginWalk, then WalkNext until it returns null or you stop.
    void BeginWalk() { cursor_ = head_; }
    ListHook* WalkNext();
    void EndWalk() { cursor_ = nullptr; }

  private:
    ListHook* head_ = nullptr;
    ListHook* tail_ = nullptr;
    ListHook* cursor_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace engine::detail
