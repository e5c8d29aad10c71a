/*
 * Turns the raw events of a source into one consistent touch state per frame. BeginFrame drops the
 * last frame's flags and events, polls the source and passes the events through Deliver, which
 * filters them, numbers touches and updates the shared state. The getters only read that state, so
 * their answers hold until the next BeginFrame.
 */
#include "engine/input/Pointer.h"

namespace engine {

namespace {

struct PointerState {
    std::unique_ptr<PointerSource> source;
    std::vector<PointerEvent> polled;
    std::vector<PointerEvent> frameEvents;
    Vec2 position{};
    bool down = false;
    bool began = false;
    bool ended = false;
    bool enabled = true;
    // The touch the UI claimed (0: none). By id, so that a touch that ends and one that
    // begins in the same frame keep their own claims.
    std::uint64_t claimedTouch = 0;
    std::uint64_t touchId = 0;
    std::uint64_t lastTouchId = 0;
};

PointerState& State() {
    static PointerState state;
    return state;
}

void Deliver(PointerState& s, PointerEvent event) {
    switch (event.phase) {
        case PointerPhase::Down:
            if (s.down) {
                // The event itself is rewritten, so consumers see a Move within the touch already
                // held.
                event.phase = PointerPhase::Move;
                if (event.position == s.position)
                    return;
            } else {
                s.down = true;
                s.began = true;
                s.touchId = ++s.lastTouchId;
            }
            break;
        case PointerPhase::Move:
            if (event.position == s.position)
                return;
            break;
        case PointerPhase::Up:
            if (!s.down)
                return;
            s.down = false;
            s.ended = true;
            break;
    }
    // An Up has just cleared down, so its phase is tested as well; otherwise the last event of a
    // touch would lose its id. A move with nothing held gets 0.
    event.touchId = s.down || event.phase == PointerPhase::Up ? s.touchId : 0;
    s.position = event.position;
    s.frameEvents.push_back(event);
}

}  // namespace

Vec2 Pointer::Position() {
    return State().position;
}
bool Pointer::IsDown() {
    return State().down;
}
bool Pointer::Began() {
    return State().began;
}
bool Pointer::Ended() {
    return State().ended;
}
// The span views a buffer that the next BeginFrame clears and refills, so it must not be kept
// beyond the frame.
std::span<const PointerEvent> Pointer::FrameEvents() {
    return State().frameEvents;
}
std::uint64_t Pointer::CurrentTouchId() {
    const auto& s = State();
    return s.down || s.ended ? s.touchId : 0;
}

void Pointer::ClaimTouch() {
    auto& s = State();
    if (s.down || s.ended)
        s.claimedTouch = s.touchId;
}
bool Pointer::TouchClaimedByUi() {
    // A claim lasts until the frame after its touch ended.
    const std::uint64_t current = CurrentTouchId();
    // If touch 3 was claimed and touch 4 begins in the frame where 3 ends, the current id is 4 and
    // the claim no longer matches.
    return current != 0 && State().claimedTouch == current;
}

void Pointer::SetSource(std::unique_ptr<PointerSource> source) {
    State().source = std::move(source);
}
PointerSource* Pointer::Source() {
    return State().source.get();
}

void Pointer::BeginFrame(std::int64_t frame, double unscaledTime) {
    auto& s = State();
    s.frameEvents.clear();
    s.began = false;
    s.ended = false;
    s.polled.clear();
    if (s.source)
        s.source->Poll(frame, unscaledTime, s.polled);
    // Tested after the poll, so what arrives while disabled is discarded. Deliver clears down, so
    // the closing Up is sent once, and it replaces the 0 with the touch's own id.
    if (!s.enabled) {
        if (s.down)
            Deliver(s, {PointerPhase::Up, s.position, 0, false});
        return;
    }
    for (const PointerEvent& event : s.polled)
        Deliver(s, event);
}

void Pointer::Reset() {
    State() = PointerState{};
}

bool InputSystem::Enabled() {
    return State().enabled;
}
void InputSystem::SetEnabled(bool enabled) {
    State().enabled = enabled;
}

}  // namespace engine
