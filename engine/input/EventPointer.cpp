/*
 * Queues what the window pushes and hands it over at the next poll; an event without a position
 * takes the last one seen, even from an earlier poll.
 */
#include "engine/input/EventPointer.h"

#include <memory>

#include "engine/input/Pointer.h"

namespace engine {

EventPointer& EventPointer::Install() {
    auto source = std::make_unique<EventPointer>();
    EventPointer& ref = *source;
    Pointer::SetSource(std::move(source));
    return ref;
}

void EventPointer::Poll(std::int64_t, double, std::vector<PointerEvent>& out) {
    for (const Pending& event : pending_) {
        if (event.position)
            last_ = *event.position;
        out.push_back({event.phase, last_, 0, event.lifted});
    }
    pending_.clear();
}

}  // namespace engine
